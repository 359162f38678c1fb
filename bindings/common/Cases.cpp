/*
 * Scores cases held as columns of arguments, where a shorter column repeats to the length of the
 * longest. CaseCount has to accept the columns first, because the later lookups take an index
 * modulo a column's size. CaseScorer then works through half-open ranges of case indexes: it
 * checks a case's scores as text, analyses them with that case's options, and writes figures,
 * separate reports or one joined text. A case whose scores fail the check is passed over and the
 * range goes on. Ranges share the process's regional settings, so each runs under a lock.
 */
#include "bindings/common/Cases.h"

#include "core/batch/ConsoleText.h"
#include "core/batch/CsvOutput.h"
#include "core/batch/Rows.h"
#include "core/batch/Scoring.h"
#include "core/common/FloatChars.h"
#include "core/common/RegionalSettings.h"
#include "core/input/WorksheetFields.h"
#include "core/report/Report.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace korvessa::bindings {

namespace {

// The percentages of the criteria, in the order of their rows.
constexpr std::array<double, CriterionCount> CriterionPercents = {25, 15.87, 15, 10, 5, 2, 1};
// Shown to the user when CriterionOfPercent finds no match, so it has to change together with
// CriterionPercents.
constexpr const char* CriterionPercentList = "25, 15.87, 15, 10, 5, 2 or 1";
// The position of a name is the value BasisOfName casts to DifferenceBasis, so the order must
// follow that enum.
constexpr std::array<std::string_view, 2> BasisNames = {"pairwise", "deviation"};

constexpr ResultsTextEnd NothingBefore{true, false};
constexpr ResultsTextEnd LineEndBefore{false, true};

// The range messages take the decimal separator from the regional settings
// in use, which are the process's: a block whose separator is not the
// fallback's installs its own while no other block is scored, and blocks
// with the fallback's share the process. This is the one place that touches
// them.
std::shared_mutex regionalSettingsInUse;

// The lock is held until work has finished the whole range, so a range with another separator
// holds up all the others meanwhile. The mutex is not recursive: work must not call this function
// again.
template <typename Work> void withDecimalSeparator(char separator, Work&& work) {
    if (separator == RegionalSettings::fallback().decimalSeparator()) {
        const std::shared_lock<std::shared_mutex> shared(regionalSettingsInUse);
        work();
        return;
    }
    const std::unique_lock<std::shared_mutex> alone(regionalSettingsInUse);
    // Declared in this order because destruction runs backwards: use goes first, while settings
    // still exists, and the lock is released last.
    FixedRegionalSettings settings(separator);
    const Installed<RegionalSettings> use(settings);
    work();
}

// With 2 values, case 5 takes values[5 % 2], the second one. An empty vector would mean a modulo
// by zero; CaseCount refuses one whenever there are cases.
template <typename Value> const Value& recycled(const std::vector<Value>& values, std::size_t i) {
    return values[i % values.size()];
}

// A score as the worksheet's field would hold it: a text as it is.
std::string scoreText(const ScoreValues& values, std::size_t i) {
    if (values.texts)
        return values.texts[i % values.size];
    // A NaN becomes an empty text here, so a missing number reaches the check as an empty cell.
    return ScoreTextOfNumber(values.numbers[i % values.size]);
}

// The four scores of a case checked as the batch command checks a row's.
Result<IndexScores> caseScores(const CaseArguments& arguments, std::size_t i) {
    // Numbers go through text as well, so that both kinds of input meet the same check.
    std::array<std::string, IndexCount> texts;
    for (int k = 0; k < IndexCount; ++k)
        texts[k] = scoreText(arguments.scores[k], i);
    return checkScoreCells(texts);
}

AnalysisOptions caseOptions(const CaseArguments& arguments, std::size_t i) {
    AnalysisOptions options;
    options.criterion = recycled(arguments.criteria, i);
    options.differenceBasis = recycled(arguments.bases, i);
    return options;
}

// The notes of a case as report lines, as the batch command splits a notes
// cell.
std::vector<std::string> caseNotesLines(const CaseArguments& arguments, std::size_t i) {
    if (!arguments.notes)
        return {};
    return notesLines(recycled(*arguments.notes, i));
}

std::string warningsText(const std::vector<Failure>& warnings) {
    std::string text;
    for (const Failure& warning : warnings) {
        if (!text.empty())
            text += '\n';
        text += failureOnOneLine(warning);
    }
    return text;
}

// A column c is either whole or floating: when wholes[c] is null, numbers[c] must point to
// storage. Both are indexed by the case's own number, not by its place in the range.
void writeMissingFigures(const FigureColumnsOut& out, std::size_t i) {
    for (int c = 0; c < CaseFigureCount; ++c) {
        if (out.wholes[c])
            out.wholes[c][i] = out.missingWhole;
        else
            out.numbers[c][i] = out.missingNumber;
    }
}

void writeFigures(const FigureColumnsOut& out, std::size_t i, const AnalysisOptions& options,
                  const AnalysisResult& result) {
    // Counts the visited figures to find their column, so ForEachCaseFigure must visit them in
    // column order and no more than CaseFigureCount of them.
    int c = 0;
    ForEachCaseFigure(options, result, [&](auto figure) {
        if (out.wholes[c])
            out.wholes[c][i] = static_cast<int>(figure);
        else
            out.numbers[c][i] = static_cast<double>(figure);
        ++c;
    });
}

// For example "notes has 4 values, which does not recycle to the 6 cases of the longest argument".
std::string lengthsMessage(std::string_view argument, std::size_t size, std::size_t count) {
    return std::string(argument) + " has " + std::to_string(size) +
           (size == 1 ? " value" : " values") + ", which does not recycle to the " +
           std::to_string(count) + " cases of the longest argument";
}

} // namespace

std::string ScoreTextOfNumber(double number) {
    if (std::isnan(number))
        return {};
    std::array<char, 32> text;
    const std::to_chars_result written = ToChars(text.data(), text.data() + text.size(), number);
    // The characters are not null-terminated; the returned pointer marks their end.
    return std::string(text.data(), written.ptr);
}

// The comparison is exact: 15.87 gives the second row, 15.9 fails. NaN equals nothing, so it falls
// through to the message, where it is shown as NA.
Result<Criterion> CriterionOfPercent(double percent) {
    for (int row = 0; row < CriterionCount; ++row)
        if (percent == CriterionPercents[static_cast<std::size_t>(row)])
            return Criterion(row);
    std::string shown = "NA";
    if (!std::isnan(percent)) {
        std::array<char, 32> text;
        shown.assign(text.data(), ToChars(text.data(), text.data() + text.size(), percent).ptr);
    }
    return Failure{std::string("criterion must be one of ") + CriterionPercentList + ", not " +
                   shown};
}

Result<DifferenceBasis> BasisOfName(std::string_view name) {
    for (std::size_t i = 0; i < BasisNames.size(); ++i)
        if (name == BasisNames[i])
            return static_cast<DifferenceBasis>(i);
    return Failure{"basis must be \"pairwise\" or \"deviation\", not \"" + outsideText(name) +
                   "\""};
}

Result<char> DecimalSeparatorOfArgument(std::string_view text) {
    const Result<char> separator = decimalSeparatorOf(text);
    if (!separator.ok())
        return Failure{"decimal_separator: " + separator.error()};
    return separator;
}

Failure WrongKindOfArgument(std::string_view argument, std::string_view expected) {
    return Failure{std::string(argument) + " must be " + std::string(expected)};
}

Failure MissingFrameColumn(std::string_view name) {
    return Failure{"the data frame has no column \"" + outsideText(name) + "\""};
}

// The count is the longest length, and each other length must divide it. Scores of 6, one
// criterion and 2 bases give 6 cases; 4 notes would fail, since 6 % 4 is 2.
Result<std::size_t> CaseCount(const CaseArguments& arguments) {
    struct Length {
        std::string_view argument;
        std::size_t size;
    };
    // The order here decides which argument is named when several do not fit, as the first one
    // found is reported.
    std::vector<Length> lengths;
    for (int k = 0; k < IndexCount; ++k)
        lengths.push_back({ScoreArgumentNames[k], arguments.scores[k].size});
    lengths.push_back({"criterion", arguments.criteria.size()});
    lengths.push_back({"basis", arguments.bases.size()});
    if (arguments.notes)
        lengths.push_back({"notes", arguments.notes->size()});
    // No scores: no cases, whatever the options.
    if (std::all_of(arguments.scores.begin(), arguments.scores.end(),
                    [](const ScoreValues& values) { return values.size == 0; }))
        return std::size_t{0};
    std::size_t count = 0;
    for (const Length& length : lengths)
        count = std::max(count, length.size);
    // The test for an empty column comes before the modulo, which would otherwise divide by zero.
    for (const Length& length : lengths)
        if (count > 0 && (length.size == 0 || count % length.size != 0))
            return Failure{lengthsMessage(length.argument, length.size, count)};
    return count;
}

CaseScorer::CaseScorer(const CaseArguments& arguments, std::size_t count)
    : m_arguments(arguments), m_count(count) {}

// A case analysed: its options and results, or why it is skipped.
struct AnalysedCase {
    AnalysisOptions options;
    AnalysisResult result;
};

// Cases of one scorer are given the same memo, so its state carries over between calls. Figures
// ask for the analysis with chosenBasisOnly off, reports and joined text with it on.
Result<AnalysedCase> CaseScorer::analyse(std::size_t i, bool chosenBasisOnly) {
    const Result<IndexScores> scores = caseScores(m_arguments, i);
    if (!scores.ok())
        return scores.failure();
    AnalysisShortcuts shortcuts;
    shortcuts.memo = &m_memo;
    shortcuts.chosenBasisOnly = chosenBasisOnly;
    AnalysedCase analysed{caseOptions(m_arguments, i), {}};
    analysed.result = AnalyseScores(scores.value(), analysed.options, shortcuts);
    return analysed;
}

// Columns are indexed by case, messages from the start of the range: with first 100, case 103
// fills row 103 and messages[3]. A message is the reason for a skipped case, the joined warnings
// of a scored one, or empty.
void CaseScorer::scoreFigures(std::size_t first, std::size_t last, const FigureColumnsOut& out) {
    withDecimalSeparator(m_arguments.decimalSeparator, [&] {
        for (std::size_t i = first; i < last; ++i) {
            const Result<AnalysedCase> analysed = analyse(i, false);
            if (!analysed.ok()) {
                writeMissingFigures(out, i);
                out.messages[i - first] = analysed.error();
                continue;
            }
            writeFigures(out, i, analysed.value().options, analysed.value().result);
            out.messages[i - first] = warningsText(analysed.value().result.messages);
        }
    });
}

// The array reports needs last - first elements. A skipped case gets only its message; its text,
// warnings and scored flag stay as the caller passed them.
void CaseScorer::composeReports(std::size_t first, std::size_t last, CaseReport* reports) {
    withDecimalSeparator(m_arguments.decimalSeparator, [&] {
        for (std::size_t i = first; i < last; ++i) {
            CaseReport& report = reports[i - first];
            const Result<AnalysedCase> analysed = analyse(i, true);
            if (!analysed.ok()) {
                report.message = analysed.error();
                continue;
            }
            const AnalysisResult& result = analysed.value().result;
            // Each report has its own text, so nothing comes before it, unlike in
            // appendResultsText.
            AppendReportAfter(report.text, NothingBefore, result, analysed.value().options,
                              caseNotesLines(m_arguments, i), NotesCaptionText,
                              m_arguments.decimalSeparator);
            for (const Failure& warning : result.messages)
                report.warnings.push_back(failureOnOneLine(warning));
            report.scored = true;
        }
    });
}

// Consecutive ranges can extend the same results, because anyReport travels with the text. Skipped
// cases add nothing and leave no message here.
void CaseScorer::appendResultsText(std::size_t first, std::size_t last, ResultsText& results) {
    withDecimalSeparator(m_arguments.decimalSeparator, [&] {
        for (std::size_t i = first; i < last; ++i) {
            const Result<AnalysedCase> analysed = analyse(i, true);
            if (!analysed.ok())
                continue;
            // Only the first report in the text starts without a line end before it, even when the
            // cases ahead of it were skipped.
            AppendReportAfter(results.text, results.anyReport ? LineEndBefore : NothingBefore,
                              analysed.value().result, analysed.value().options,
                              caseNotesLines(m_arguments, i), NotesCaptionText,
                              m_arguments.decimalSeparator);
            results.anyReport = true;
        }
    });
}

// Indexes count from 0 and names from 1, so index 0 is named as row 1.
std::string CaseName(std::size_t index) {
    return rowName(static_cast<std::int64_t>(index) + 1, {});
}

std::string SkippedCaseMessage(std::size_t index, const std::string& message) {
    return CaseName(index) + " skipped: " + message;
}

std::string CaseWarningMessage(std::size_t index, const std::string& warning) {
    return CaseName(index) + ": " + warning;
}

void AppendFiguresCsvHeader(std::string& out) {
    appendCsvHeader(out, ',', {});
}

// The row number is written as given, without the shift CaseName makes, so the caller passes the
// number to be shown.
void AppendFiguresCsvRow(std::string& out, std::size_t row,
                         const std::array<double, CaseFigureCount>& figures) {
    std::array<char, 32> text;
    out += std::to_string(row);
    for (const double figure : figures) {
        out += ',';
        out.append(text.data(), ToChars(text.data(), text.data() + text.size(), figure).ptr);
    }
    out += "\r\n";
}

} // namespace korvessa::bindings
