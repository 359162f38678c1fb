// Cases as the R and Python packages hand them in: the four scores and the
// options of every case as columns that recycle, scored into the figures of
// the --csv output (CaseFigures.h) or composed into reports, with the batch
// command's checks and messages. Written once, for both packages; a package
// converts its language's values and shows what comes back.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/batch/CaseFigures.h"
#include "core/common/Result.h"
#include "core/distribution/NormalCdfMemo.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvessa::bindings {

// The arguments that hold the four scores, as messages name them.
inline constexpr std::array<std::string_view, IndexCount> ScoreArgumentNames = {"vc", "pr", "wm",
                                                                                "ps"};

// The scores of one Index for the cases: numbers (NaN where none was given)
// or texts, one of the two.
struct ScoreValues {
    const double* numbers = nullptr;
    const std::string* texts = nullptr;
    std::size_t size = 0;
};

// A score given as a number as the worksheet's field would hold it: the
// shortest text that reads back as the number (the decimal a person types
// for it); nothing for NaN (no score given).
std::string ScoreTextOfNumber(double number);

// Every argument of a call, each with one value or one per case (recycled).
struct CaseArguments {
    std::array<ScoreValues, IndexCount> scores;
    std::vector<Criterion> criteria{Criterion(AnalysisOptions{}.criterion)};
    std::vector<DifferenceBasis> bases{AnalysisOptions{}.differenceBasis};
    // One text per case, its lines separated by line breaks; unset: no notes.
    std::optional<std::vector<std::string>> notes;
    char decimalSeparator = '.';
};

// The criterion whose percentage defines "abnormal": 25, 15.87, 15, 10, 5, 2
// or 1; the message names the argument.
Result<Criterion> CriterionOfPercent(double percent);
// The difference basis by its name: "pairwise" or "deviation".
Result<DifferenceBasis> BasisOfName(std::string_view name);
// The decimal separator of the reports and of the range messages.
Result<char> DecimalSeparatorOfArgument(std::string_view text);
// What an argument of the wrong kind gives: "vc must be numbers or texts".
Failure WrongKindOfArgument(std::string_view argument, std::string_view expected);

// What a data frame without the column named for a score gives.
Failure MissingFrameColumn(std::string_view name);

// How many cases the arguments hold: as many as the longest argument has
// values, every other argument's values recycled to that length; each length
// must divide it (as a data frame's columns must). No scores at all are no
// cases.
Result<std::size_t> CaseCount(const CaseArguments& arguments);

// Where the figures of cases go, by column (CaseFigureColumns): each column
// into numbers, or a whole column into wholes where the face holds it as
// integers. A case that is skipped gets the missing values.
struct FigureColumnsOut {
    std::array<double*, CaseFigureCount> numbers{};
    std::array<int*, CaseFigureCount> wholes{};
    double missingNumber = 0;
    int missingWhole = 0;
    // Why each case of a block was skipped, or what the analysis warned of;
    // empty for none. messages[0] is the block's first case.
    std::string* messages = nullptr;
};

// The report of a case, or why it was skipped.
struct CaseReport {
    bool scored = false;
    std::string text;                  // the report, as the results text shows it first
    std::string message;               // why the case was skipped (its text alone)
    std::vector<std::string> warnings; // what the analysis warned of
};

// The results text that the batch command writes for the same cases, built
// up block by block.
struct ResultsText {
    std::string text;
    bool anyReport = false;
};

struct AnalysedCase;

// Scores the cases of one call, in blocks that the face chooses (between
// which it may stop for an interrupt). Blocks of the same scorer may be
// scored by several threads at once.
class CaseScorer {
public:
    CaseScorer(const CaseArguments& arguments, std::size_t count);

    std::size_t count() const { return m_count; }

    // The figures of cases [first, last), and their messages.
    void scoreFigures(std::size_t first, std::size_t last, const FigureColumnsOut& out);
    // The reports of cases [first, last), into reports[0 ...].
    void composeReports(std::size_t first, std::size_t last, CaseReport* reports);
    // The results text of cases [first, last) appended to results: the
    // batch command's report of them, byte for byte.
    void appendResultsText(std::size_t first, std::size_t last, ResultsText& results);

private:
    // The case's options and results (every percentage, or those of the
    // chosen basis alone, as a report shows them), or why it is skipped.
    Result<AnalysedCase> analyse(std::size_t i, bool chosenBasisOnly);

    const CaseArguments& m_arguments;
    std::size_t m_count;
    NormalCdfMemo m_memo;
};

// A case as the messages about it name it: "row 12" (counted from 1).
std::string CaseName(std::size_t index);
// The message about a skipped case: "row 12 skipped: ...".
std::string SkippedCaseMessage(std::size_t index, const std::string& message);
// The message about a warning of the analysis: "row 12: ...".
std::string CaseWarningMessage(std::size_t index, const std::string& warning);

// The --csv output's text of figures as columns hold them (the rows
// numbered from 1; a row whose message says it was skipped is left out, as
// the batch command leaves it out): every figure as the batch command writes
// it, so that figures can be compared with its output byte for byte.
void AppendFiguresCsvHeader(std::string& out);
void AppendFiguresCsvRow(std::string& out, std::size_t row,
                         const std::array<double, CaseFigureCount>& figures);

} // namespace korvessa::bindings
