// The rules of report composition, on results made up for each test: the
// separator, the notes block, the column layout, the decimal separator, and
// the printed deviations and differences.
#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/report/Report.h"
#include "core/report/ReportLines.h"
#include "support/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// The first line that begins with prefix (empty when there is none).
std::string lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    // The first match in report order wins, so a prefix must be long enough to tell its row from
    // the rows above it. A line shorter than the prefix compares unequal and is passed over.
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    // A fatal ASSERT cannot be used in a function that returns a value, so the miss is recorded as
    // a failure and the test runs on with an empty line. Callers that index into the line must
    // check its size first.
    ADD_FAILURE() << "no line begins with \"" << prefix << "\"";
    return {};
}

// Every score 100: every percentage 50 or 100, every count 0.
AnalysisResult flatResult() {
    // Tests overwrite single fields of this result without recomputing the others. That works
    // because the report prints the percentages, counts and base rates as given, so a changed
    // score leaves the percentages at 50 or 100.
    AnalysisResult result;
    result.scores = {100, 100, 100, 100};
    result.scoreMean = 100;
    result.percentLower = {50, 50, 50, 50};
    result.deviationPercent = {100, 100, 100, 100};
    // One entry for each pair of the four indexes: 4 * 3 / 2 = 6.
    result.pairwisePercent = {100, 100, 100, 100, 100, 100};
    return result;
}

// The tests read the report as lines through reportLines. It goes through AppendReport, which
// takes no separator argument, so the decimal separator comes from the fixture's m_settings.
class ReportRules : public ReportFixture {
protected:
    std::vector<std::string> reportLines(const AnalysisResult& result,
                                         const AnalysisOptions& options,
                                         const std::vector<std::string>& notes = {},
                                         const std::string& caption = NotesCaption) {
        // The text starts empty, so no separator block precedes the title and line numbers such as
        // lines[3] or begin() + 8 stay fixed.
        std::string text;
        AppendReport(text, result, options, notes, caption);
        return crlfLines(text);
    }
};

struct SeparatorCase {
    const char* name;
    std::string existing;
    // Only this much of the added text is compared; the body of the report is left to the other
    // tests.
    std::string expectedStart; // of what the report adds
};

// The leading CR LF belongs to the report itself, not to the separator. It is there even for an
// empty text and appears as the empty lines[0] in TitleAndReference.
const std::string TitleStart = "\r\n" + std::string(ApplicationTitle) + "\r\n";
// Three line ends, 103 dashes and two line ends. TitleStart follows with a line end of its own, so
// three line ends stand between the dashes and the title.
const std::string Separator = "\r\n\r\n\r\n" + std::string(103, '-') + "\r\n\r\n";

TEST_F(ReportRules, SeparatorDependsOnlyOnTheExistingText) {
    // The last character decides. An LF is enough, with or without a CR before it, and a text that
    // is nothing but "\n" still gets the whole separator. Any other last character first gets a CR
    // LF, so that the separator does not continue the typed line.
    const SeparatorCase cases[] = {
        {"empty text: no separator", "", TitleStart},
        {"text ending with CR LF", "earlier report\r\n", Separator + TitleStart},
        {"text ending with LF (the results window)", "earlier report\n", Separator + TitleStart},
        {"a lone line end", "\n", Separator + TitleStart},
        {"text without a final line end", "typed", "\r\n" + Separator + TitleStart},
        {"a single character", "x", "\r\n" + Separator + TitleStart},
    };
    for (const SeparatorCase& c : cases) {
        const std::string added =
            ComposeReport(c.existing, flatResult(), analysisOptions(4, 1), {}, NotesCaption, '.');
        // substr cuts the length down to what is there, so a report that is too short fails the
        // comparison instead of throwing.
        EXPECT_EQ(added.substr(0, c.expectedStart.size()), c.expectedStart) << c.name;
    }
}

TEST_F(ReportRules, AppendReportAddsWhatComposeReportComposes) {
    // There is no line end here, so the composed part must begin with the additional CR LF.
    // AppendReport has to look at the existing text before it appends to it.
    std::string text = "earlier text";
    AppendReport(text, flatResult(), analysisOptions(2, 0), {"a note"}, NotesCaption);
    // The whole text is compared, which also proves that the earlier text is kept in front.
    // ComposeReport is handed '.', so the fixture's settings must give '.' unless a test changes
    // them.
    EXPECT_EQ(text,
              "earlier text" + ComposeReport("earlier text", flatResult(), analysisOptions(2, 0),
                                             {"a note"}, NotesCaption, '.'));
}

TEST_F(ReportRules, ReportEndsWithItsBaseRateLine) {
    // Basis 1 reports deviations and basis 0 pairwise differences. Both counts of flatResult are
    // 0, so each report closes with its wording for none instead of a percentage, and no line may
    // follow that one.
    const std::vector<std::string> deviation = reportLines(flatResult(), analysisOptions(4, 1));
    const std::vector<std::string> pairwise = reportLines(flatResult(), analysisOptions(4, 0));
    EXPECT_EQ(deviation.back(), ReportDeviationRateNone);
    EXPECT_EQ(pairwise.back(), ReportPairwiseRateNone);
}

struct NotesCase {
    const char* name;
    std::vector<std::string> notes;
    std::string caption;
    // A block that is present closes with a line holding a single blank. Without notes the block
    // is empty, and that closing line is missing too.
    std::vector<std::string> block; // the lines between the reference and " INPUTS:"
};

TEST_F(ReportRules, NotesBlock) {
    // The width of " User's Notes: ": one blank, 13 characters of caption and one blank. Later
    // lines therefore start under the first note, but the width stays 15 when a shorter caption
    // such as "Notes:" is used.
    const std::string indent(15, ' ');
    // An empty list of notes and a list with one empty line differ: the first gives no block, the
    // second gives the caption line and the closing blank line. Empty lines in the middle keep
    // their indent, so that line is 15 blanks and not an empty string.
    const NotesCase cases[] = {
        {"no notes: no block", {}, NotesCaption, {}},
        {"one line", {"Seen on 3 May"}, NotesCaption, {" User's Notes: Seen on 3 May", " "}},
        {"two lines", {"A", "B"}, NotesCaption, {" User's Notes: A", indent + "B", " "}},
        {"an empty line counts",
         {"A", "", "C"},
         NotesCaption,
         {" User's Notes: A", indent, indent + "C", " "}},
        {"an empty first line", {""}, NotesCaption, {" User's Notes: ", " "}},
        {"UTF-8 passes through unchanged",
         {"Zo\xc3\xab M\xc3\xbcller \xe2\x80\x93 5;6", "\xe6\x97\xa5\xe6\x9c\xac"},
         "Notizen f\xc3\xbcr:",
         {" Notizen f\xc3\xbcr: Zo\xc3\xab M\xc3\xbcller \xe2\x80\x93 5;6",
          indent + "\xe6\x97\xa5\xe6\x9c\xac", " "}},
        {"another caption keeps the fixed indent",
         {"A", "B"},
         "Notes:",
         {" Notes: A", indent + "B", " "}},
    };
    for (const NotesCase& c : cases) {
        const std::vector<std::string> lines =
            reportLines(flatResult(), analysisOptions(4, 1), c.notes, c.caption);
        // T1 to T8 take eight lines; the inputs begin with " INPUTS:".
        const auto inputs = std::find(lines.begin(), lines.end(), ReportInputsHeading);
        ASSERT_NE(inputs, lines.end()) << c.name;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, inputs), c.block) << c.name;
        EXPECT_EQ(lines[7], "") << c.name;
    }
}

TEST_F(ReportRules, TitleAndReference) {
    const std::vector<std::string> lines = reportLines(flatResult(), analysisOptions(4, 1));
    // Fatal, because the checks below index the lines directly.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], ApplicationTitle);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], ReportPaperHeading);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[4 + i].substr(0, 1), " ");
        EXPECT_GT(lines[4 + i].size(), 1u);
    }
    EXPECT_EQ(lines[6].back(), '.') << "the reference ends with a full stop";
}

// With every field at its minimum width the table rows line up in fixed
// columns (counted from 1 here, as the layout is described).
struct ColumnCase {
    // The start of the row picks it out through lineStarting, so its leading blanks count: two
    // before an index name, one before a difference.
    const char* rowStart;
    int basis;
    int firstFieldColumn;
    int firstFieldWidth;
    int secondFieldColumn;
    int secondFieldWidth;
    // The length of the whole row, with the blanks after the percent sign. The Verbal row has its
    // sign in column 48 + 13 = 61 and four blanks after it, which makes 65; the Processing Speed
    // row ends with the sign, at 61.
    std::size_t length;
};

TEST_F(ReportRules, TableRowsLineUpInTheirColumns) {
    const ColumnCase cases[] = {
        {"  Verbal Comprehension Index", 1, 34, 6, 48, 13, 65},
        {"  Perceptual Reasoning Index", 1, 34, 6, 48, 13, 64},
        {"  Working Memory Index", 1, 34, 6, 48, 13, 62},
        {"  Processing Speed Index", 1, 34, 6, 48, 13, 61},
        {" VC minus mean", 1, 31, 11, 48, 26, 77},
        {" PS minus mean", 1, 31, 11, 48, 26, 77},
        {" VC minus PR", 0, 26, 15, 46, 26, 74},
        {" VC minus WM", 0, 26, 15, 46, 26, 73},
        {" WM minus PS", 0, 26, 15, 46, 26, 73},
    };
    // The basis decides which difference table is printed, so the "minus mean" rows need basis 1
    // and the rows of pairs need basis 0.
    for (const ColumnCase& c : cases) {
        const std::string line =
            lineStarting(reportLines(flatResult(), analysisOptions(4, c.basis)), c.rowStart);
        EXPECT_EQ(line.size(), c.length) << c.rowStart;
        // The zero-based place just after the second field. For column 48 and width 13 that is 47
        // + 13 = 60, which is column 61.
        const std::size_t percent = c.secondFieldColumn - 1 + c.secondFieldWidth;
        // Fatal, because the line is indexed below. The other places read lie before this one, so
        // this check covers them, and it also stops on the empty line of a row that was not found.
        ASSERT_GT(line.size(), percent) << c.rowStart;
        EXPECT_EQ(line[percent], '%') << c.rowStart;
        // Each field is right-aligned: a blank before it, a digit at its end.
        EXPECT_EQ(line[c.firstFieldColumn - 2], ' ') << c.rowStart;
        // Column c is place c - 1, so the blank before the field is at c - 2: column 47, place 46,
        // for a field that begins in column 48.
        EXPECT_EQ(line[c.secondFieldColumn - 2], ' ') << c.rowStart;
        // The last character of the first field: column 34 with width 6 ends in column 39, which
        // is place 34 - 2 + 6 = 38. The cast is needed because isdigit is undefined for a negative
        // char.
        EXPECT_TRUE(std::isdigit(
            static_cast<unsigned char>(line[c.firstFieldColumn - 2 + c.firstFieldWidth])))
            << c.rowStart;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[percent - 1]))) << c.rowStart;
    }
}

TEST_F(ReportRules, WideFieldPushesTheRestOfItsRow) {
    AnalysisResult result = flatResult();
    // Seven digits in a field of six. The number is printed whole and the rest of the row moves by
    // one, so the percent sign lands in column 62 instead of 61.
    result.scores[IndexSlot(IndexId::VC)] = 1234567;
    const std::string line =
        lineStarting(reportLines(result, analysisOptions(4, 1)), "  Verbal Comprehension Index");
    EXPECT_EQ(line, "  Verbal Comprehension Index   : 1234567                50.00%    ");
}

struct PrintedValueCase {
    const char* name;
    std::array<double, IndexCount> scores;
    // Given by hand and not derived from the scores: the last case pairs a mean near 54.875 with
    // the scores 155, 100, 100 and 100. The report must print and subtract this value without
    // working out a mean itself.
    double scoreMean;
    int basis;
    const char* rowStart;
    // Only the start of the row is compared, which leaves out the percentages that still come from
    // flatResult.
    std::string expected;
};

TEST_F(ReportRules, PrintedScoresDeviationsAndDifferences) {
    // 54.5 + 2^-47 and 54.875 + 2^-47: 155 minus either lies just below a
    // rounding boundary, and would reach it if rounded to a double first.
    const double justAbove545 = 54.5 + std::ldexp(1.0, -47);
    // The same step for two decimals: the exact difference is just below 100.125 and prints as
    // 100.12, while a difference rounded to a double would be 100.125 and print as 100.13.
    const double justAbove54875 = 54.875 + std::ldexp(1.0, -47);
    // Differences are rounded after the subtraction: 100 - 100.5 = -0.5 gives -1, and 100 - 100.4
    // = -0.4 gives 0, which must not keep its minus sign.
    const PrintedValueCase cases[] = {
        {"a half rounds away from zero",
         {100.5, 100, 100, 100},
         100.125,
         1,
         "  Verbal Comprehension Index",
         "  Verbal Comprehension Index   :    101"},
        {"VC 100, PR 100.5: -1",
         {100, 100.5, 100, 100},
         100.125,
         0,
         " VC minus PR",
         " VC minus PR                          -1"},
        {"VC 100, PR 100.4: 0 without a sign",
         {100, 100.4, 100, 100},
         100.1,
         0,
         " VC minus PR",
         " VC minus PR                           0"},
        {"mean 100.25",
         {100, 100, 100, 101},
         100.25,
         1,
         " Case's Index score mean",
         " Case's Index score mean = 100.25 "},
        {"VC minus mean -0.25",
         {100, 100, 100, 101},
         100.25,
         1,
         " VC minus mean",
         " VC minus mean                      -0.25"},
        {"difference in extended precision",
         {155, justAbove545, 100, 100},
         102.375,
         0,
         " VC minus PR",
         " VC minus PR                         100"},
        {"deviation in extended precision",
         {155, 100, 100, 100},
         justAbove54875,
         1,
         " VC minus mean",
         " VC minus mean                     100.12"},
    };
    for (const PrintedValueCase& c : cases) {
        AnalysisResult result = flatResult();
        result.scores = c.scores;
        result.scoreMean = c.scoreMean;
        const std::string line =
            lineStarting(reportLines(result, analysisOptions(4, c.basis)), c.rowStart);
        EXPECT_EQ(line.substr(0, c.expected.size()), c.expected) << c.name;
    }
}

TEST_F(ReportRules, UsesTheUsersDecimalSeparator) {
    // Must be set before the report is composed, since AppendReport is not handed a separator.
    m_settings.m_separator = ',';
    AnalysisResult result = flatResult();
    result.scores = {100, 100, 100, 101};
    result.scoreMean = 100.25;
    // The values are chosen to put a separator into each kind of number checked below: a mean and
    // a deviation with two decimals, a percentage with three, a percentage with two and a base
    // rate.
    result.percentLower[IndexSlot(IndexId::PS)] = 52.65;
    result.lowCount = 1;
    result.lowBaseRate = 14.29;
    const std::vector<std::string> lines = reportLines(result, analysisOptions(4, 1));
    EXPECT_EQ(lineStarting(lines, " Case's Index score mean"),
              " Case's Index score mean = 100,25 ");
    EXPECT_EQ(lineStarting(lines, " VC minus mean"),
              " VC minus mean                      -0,25                         100,000%   ");
    EXPECT_EQ(lineStarting(lines, "  Processing Speed Index"),
              "  Processing Speed Index       :    101                52,65%");
    EXPECT_EQ(lineStarting(lines, " Percentage ="), " Percentage = 14,29%");
}

// The report prints the base rates that the analysis gives with its counts.
struct BaseRateCase {
    const char* name;
    int criterion;
    int basis;
    int lowCount;
    // Goes into the deviation count or the pairwise count, depending on the basis.
    int differenceCount;
    double lowRate;
    double differenceRate;
    // A rate of 100 is written without decimals, as "100%", while a rate of 0.0 in the last line
    // keeps its two, as "0.00%".
    std::string lowLine;
    std::string lastLine;
};

TEST_F(ReportRules, BaseRatesOfTheCounts) {
    const BaseRateCase cases[] = {
        {"criterion 4, one low, one deviation", 4, 1, 1, 1, 14.29, 16.71, " Percentage = 14.29%",
         " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
         "deviations=16.71%"},
        {"criterion 6, four low, four pairs", 6, 0, 4, 4, 0.01, 0.0, " Percentage = 0.01%",
         " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
         "differences=0.00%"},
        {"criterion 0, six pairs", 0, 0, 0, 6, 100, 0.01, " Percentage = 100%",
         " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
         "differences=0.01%"},
        {"criterion 1, two deviations", 1, 1, 2, 2, 17.01, 17.53, " Percentage = 17.01%",
         " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
         "deviations=17.53%"},
    };
    for (const BaseRateCase& c : cases) {
        AnalysisResult result = flatResult();
        result.lowCount = c.lowCount;
        // The count of the other basis stays 0, so a report that read the wrong one would not
        // print the expected number.
        result.deviationCount = c.basis == 1 ? c.differenceCount : 0;
        result.pairwiseCount = c.basis == 0 ? c.differenceCount : 0;
        result.lowBaseRate = c.lowRate;
        (c.basis == 1 ? result.deviationBaseRate : result.pairwiseBaseRate) = c.differenceRate;
        const std::vector<std::string> lines =
            reportLines(result, analysisOptions(c.criterion, c.basis));
        EXPECT_EQ(lineStarting(lines, " Percentage ="), c.lowLine) << c.name;
        EXPECT_EQ(lines.back(), c.lastLine) << c.name;
        // The deviation and pairwise wordings differ, and the matching one also serves as the
        // prefix by which lineStarting finds the row.
        const std::string countLine =
            c.basis == 1
                ? " NUMBER of case's deviation scores that meet criterion for abnormality = "
                : " NUMBER of case's pairwise differences that meet criterion for "
                  "abnormality = ";
        // The wording already ends in a blank and the number has another before it, as in "=  1".
        // The pairwise line also ends with a blank and the deviation line does not, so the exact
        // comparison holds both.
        EXPECT_EQ(lineStarting(lines, countLine),
                  countLine + " " + std::to_string(c.differenceCount) + (c.basis == 0 ? " " : ""))
            << c.name;
    }
}

} // namespace
