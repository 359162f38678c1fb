// Golden report texts and the rules of report composition. Each golden line
// ends with "|" so that trailing blanks stay visible; {ref1} to {ref3} stand
// for the three reference lines, which are set when the project is built.
#include "MethodReference.h"
#include "analysis/Analysis.h"
#include "report/Report.h"
#include "support/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A golden text as the report writes it: each "|" ends a line (CR LF), the
// reference placeholders replaced.
std::string Golden(std::string marked) {
    // Position i in this array belongs to MethodReference[i], so {ref1} takes entry 0 and {ref3}
    // entry 2. The replacement runs on the whole text before it is split, so the "|" after a
    // placeholder stays behind and ends the line of the inserted reference.
    const std::string placeholders[3] = {"{ref1}", "{ref2}", "{ref3}"};
    for (int i = 0; i < 3; ++i) {
        // One replacement for each placeholder is enough, since a golden report names each
        // reference once. A text without the placeholder gives npos and is left alone; replace()
        // at npos would throw.
        const std::size_t at = marked.find(placeholders[i]);
        if (at != std::string::npos)
            marked.replace(at, placeholders[i].size(), MethodReference[i]);
    }
    std::string text;
    // If the first line end stayed, getline would begin with an empty line, and back() and
    // pop_back() below need at least one character. For the same reason a blank report line is
    // written as a lone "|". The line end that closes the literal adds no further line, because
    // getline then finds nothing left to read.
    std::istringstream lines(marked.substr(1)); // the literal starts with a line end
    for (std::string line; std::getline(lines, line);) {
        // A line without its marker is reported with its text and the loop goes on. The fatal
        // ASSERT form cannot be used here, as it needs a function that returns void.
        EXPECT_EQ(line.back(), '|') << line;
        line.pop_back();
        // Only the marker goes, so "mean = 106.50 |" keeps its trailing blank and gains CR LF. The
        // last line gets its line end too, which lets two golden texts be joined with a plain +.
        text += line + "\r\n";
    }
    return text;
}

// Runs scores through the analysis and the report in one step, so that a test compares finished
// text. Append adds to a text the test holds, which is how a report following another is made;
// Report starts from an empty text each time, so its result never depends on an earlier case.
class ReportTest : public ReportFixture {
protected:
    // Analyses the scores and appends their report to text.
    void Append(std::string& text, std::array<double, IndexCount> scores,
                const AnalysisOptions& options, const std::vector<std::string>& notes = {}) {
        // The same options go to the analysis and to the report; the limits named under INPUTS and
        // the counts further down must come from one choice.
        AppendReport(text, AnalyseScores(scores, options), options, notes, NotesCaption);
    }

    // The report of one case appended to an empty text.
    std::string Report(std::array<double, IndexCount> scores, const AnalysisOptions& options,
                       const std::vector<std::string>& notes = {}) {
        std::string text;
        Append(text, scores, options, notes);
        return text;
    }
};

// VC 126, PR 100, WM 100, PS 100; criterion 4 (5%), deviations from the mean.
const char* const FirstReport = R"golden(
|
Korvessa.EXE: Analysis of WISC-IV Index Scores|
|
 THIS PROGRAM IMPLEMENTS METHODS DEVELOPED IN THE FOLLOWING PAPER:|
 {ref1}|
 {ref2}|
 {ref3}|
|
 INPUTS:|
 An abnormally LOW score has been defined as a score exhibited by less than 5% of the population.|
 An abnormally large DEVIATION score has been defined as a deviation exhibited by less than |
 5% of the population, regardless of sign.|
 An abnormally large PAIRWISE difference has been defined as a difference exhibited by less than |
 5% of the population, regardless of sign.|
|
|
 OUTPUTS:|
 __________________________________________________________________________________________|
  Index                             Score      % obtaining lower score          |
 __________________________________________________________________________________________|
|
  Verbal Comprehension Index   :    126                95.85%    |
  Perceptual Reasoning Index   :    100                50.00%   |
  Working Memory Index         :    100                50.00% |
  Processing Speed Index       :    100                50.00%|
 _________________________________________________________________________________________|
|
 NUMBER of case's Index scores classified as abnormally low =  0|
 PERCENTAGE of normal population expected to exhibit this number or more of abnormally low scores:|
 Percentage = 100%|
|
|
|
 Deviations of each Index from case's Index mean - percentage of population estimated to|
 obtain larger deviation scores regardless of sign :|
|
 Case's Index score mean = 106.50 |
 ___________________________________________________________________________________________|
  Index                            Deviation            % obtaining larger deviation       |
 ___________________________________________________________________________________________|
|
 VC minus mean                      19.50                           2.259%   |
 PR minus mean                      -6.50                          43.269%   |
 WM minus mean                      -6.50                          48.775%   |
 PS minus mean                      -6.50                          52.286%   |
 ___________________________________________________________________________________________|
|
 NUMBER of case's deviation scores that meet criterion for abnormality =  1|
 PERCENTAGE of normal population expected to exhibit this number or more of abnormal deviations=16.71%|
)golden";

// VC 70, PR 85, WM 100, PS 115; criterion 4, pairwise, after FirstReport.
const char* const SecondReport = R"golden(
|
|
|
-------------------------------------------------------------------------------------------------------|
|
|
Korvessa.EXE: Analysis of WISC-IV Index Scores|
|
 THIS PROGRAM IMPLEMENTS METHODS DEVELOPED IN THE FOLLOWING PAPER:|
 {ref1}|
 {ref2}|
 {ref3}|
|
 INPUTS:|
 An abnormally LOW score has been defined as a score exhibited by less than 5% of the population.|
 An abnormally large DEVIATION score has been defined as a deviation exhibited by less than |
 5% of the population, regardless of sign.|
 An abnormally large PAIRWISE difference has been defined as a difference exhibited by less than |
 5% of the population, regardless of sign.|
|
|
 OUTPUTS:|
 __________________________________________________________________________________________|
  Index                             Score      % obtaining lower score          |
 __________________________________________________________________________________________|
|
  Verbal Comprehension Index   :     70                 2.28%    |
  Perceptual Reasoning Index   :     85                15.87%   |
  Working Memory Index         :    100                50.00% |
  Processing Speed Index       :    115                84.13%|
 _________________________________________________________________________________________|
|
 NUMBER of case's Index scores classified as abnormally low =  1|
 PERCENTAGE of normal population expected to exhibit this number or more of abnormally low scores:|
 Percentage = 14.29%|
|
|
|
 Pairwise differences between WISC-IV Indices - percentage of population estimated to|
 obtain larger differences (regardless of sign) :|
 ___________________________________________________________________________________________|
  Index Pair                       Difference         % obtaining larger difference       |
 ___________________________________________________________________________________________|
|
 VC minus PR                         -15                         25.135%  |
 VC minus WM                         -30                          3.301% |
 VC minus PS                         -45                          0.496% |
|
 PR minus WM                         -15                         30.743% |
 PR minus PS                         -30                          4.335% |
|
 WM minus PS                         -15                         36.131% |
 __________________________________________________________________________________________|
|
 NUMBER of case's pairwise differences that meet criterion for abnormality =  3 |
 PERCENTAGE of normal population expected to exhibit this number or more of abnormal differences=2.00%|
)golden";

// VC 85, PR 100, WM 100, PS 100; criterion 1 (15.87%), pairwise, two notes lines.
const char* const NotesReport = R"golden(
|
Korvessa.EXE: Analysis of WISC-IV Index Scores|
|
 THIS PROGRAM IMPLEMENTS METHODS DEVELOPED IN THE FOLLOWING PAPER:|
 {ref1}|
 {ref2}|
 {ref3}|
|
 User's Notes: First line of notes|
               second line|
 |
 INPUTS:|
 An abnormally LOW score has been defined as a score exhibited by less than 15.87% of the population.|
 An abnormally large DEVIATION score has been defined as a deviation exhibited by less than |
 15.87% of the population, regardless of sign.|
 An abnormally large PAIRWISE difference has been defined as a difference exhibited by less than |
 15.87% of the population, regardless of sign.|
|
|
 OUTPUTS:|
 __________________________________________________________________________________________|
  Index                             Score      % obtaining lower score          |
 __________________________________________________________________________________________|
|
  Verbal Comprehension Index   :     85                15.87%    |
  Perceptual Reasoning Index   :    100                50.00%   |
  Working Memory Index         :    100                50.00% |
  Processing Speed Index       :    100                50.00%|
 _________________________________________________________________________________________|
|
 NUMBER of case's Index scores classified as abnormally low =  0|
 PERCENTAGE of normal population expected to exhibit this number or more of abnormally low scores:|
 Percentage = 100%|
|
|
|
 Pairwise differences between WISC-IV Indices - percentage of population estimated to|
 obtain larger differences (regardless of sign) :|
 ___________________________________________________________________________________________|
  Index Pair                       Difference         % obtaining larger difference       |
 ___________________________________________________________________________________________|
|
 VC minus PR                         -15                         25.135%  |
 VC minus WM                         -15                         28.642% |
 VC minus PS                         -15                         34.897% |
|
 PR minus WM                           0                        100.000% |
 PR minus PS                           0                        100.000% |
|
 WM minus PS                           0                        100.000% |
 __________________________________________________________________________________________|
|
 NUMBER of case's pairwise differences that meet criterion for abnormality =  0 |
 PERCENTAGE of normal population expected to exhibit this number or more of abnormal differences= 100%|
)golden";

// All four scores 100; criterion 0 (25%), deviations: every count 0.
const char* const AllCountsZeroReport = R"golden(
|
Korvessa.EXE: Analysis of WISC-IV Index Scores|
|
 THIS PROGRAM IMPLEMENTS METHODS DEVELOPED IN THE FOLLOWING PAPER:|
 {ref1}|
 {ref2}|
 {ref3}|
|
 INPUTS:|
 An abnormally LOW score has been defined as a score exhibited by less than 25% of the population.|
 An abnormally large DEVIATION score has been defined as a deviation exhibited by less than |
 25% of the population, regardless of sign.|
 An abnormally large PAIRWISE difference has been defined as a difference exhibited by less than |
 25% of the population, regardless of sign.|
|
|
 OUTPUTS:|
 __________________________________________________________________________________________|
  Index                             Score      % obtaining lower score          |
 __________________________________________________________________________________________|
|
  Verbal Comprehension Index   :    100                50.00%    |
  Perceptual Reasoning Index   :    100                50.00%   |
  Working Memory Index         :    100                50.00% |
  Processing Speed Index       :    100                50.00%|
 _________________________________________________________________________________________|
|
 NUMBER of case's Index scores classified as abnormally low =  0|
 PERCENTAGE of normal population expected to exhibit this number or more of abnormally low scores:|
 Percentage = 100%|
|
|
|
 Deviations of each Index from case's Index mean - percentage of population estimated to|
 obtain larger deviation scores regardless of sign :|
|
 Case's Index score mean = 100.00 |
 ___________________________________________________________________________________________|
  Index                            Deviation            % obtaining larger deviation       |
 ___________________________________________________________________________________________|
|
 VC minus mean                       0.00                         100.000%   |
 PR minus mean                       0.00                         100.000%   |
 WM minus mean                       0.00                         100.000%   |
 PS minus mean                       0.00                         100.000%   |
 ___________________________________________________________________________________________|
|
 NUMBER of case's deviation scores that meet criterion for abnormality =  0|
 PERCENTAGE of normal population expected to exhibit this number or more of abnormal deviations= 100%|
)golden";

// The mean is (126 + 100 + 100 + 100) / 4 = 106.50, which gives deviations of 19.50 and three
// times -6.50. Just the first, at 2.259%, lies under the 5% limit, hence a count of 1. The equal
// deviations still print different percentages, because each index has its own.
TEST_F(ReportTest, FirstReportInEmptyTextHasNoSeparator) {
    EXPECT_EQ(Report({126, 100, 100, 100}, Options(4, 1)), Golden(FirstReport));
}

TEST_F(ReportTest, SecondReportFollowsSeparator) {
    std::string text;
    // In Options the first number picks the criterion and the second the basis of comparison: 4 is
    // the 5% limit, 1 means deviations from the mean and 0 pairwise differences.
    Append(text, {126, 100, 100, 100}, Options(4, 1));
    // Text is no longer empty here, so this report opens with three blank lines, a rule and two
    // blank lines before its title, where the first had a single blank line. Score 70, at 2.28%,
    // is the one low score, and the differences at 3.301%, 0.496% and 4.335% make the pairwise
    // count 3.
    Append(text, {70, 85, 100, 115}, Options(4, 0));
    // Comparing the joined texts also shows that the second call leaves the first report as it was
    // and puts nothing between the two beyond the separator in SecondReport.
    EXPECT_EQ(text, Golden(FirstReport) + Golden(SecondReport));
}

// Score 85 sits on the limit: it prints 15.87% under a criterion of 15.87% and is expected not to
// count as low. The second notes line is indented without repeating the caption, and the block
// closes with a line holding one blank, unlike the empty lines elsewhere.
TEST_F(ReportTest, NotesBlockAndCriterionOne) {
    EXPECT_EQ(Report({85, 100, 100, 100}, Options(1, 0), {"First line of notes", "second line"}),
              Golden(NotesReport));
}

// Equal scores put each index at 50.00%, above the 25% limit, and make each deviation 0.00 at
// 100.000%, so both counts are 0. The closing line then reads "= 100%" with a blank after the
// equals sign, while a computed value follows directly, as in "=16.71%".
TEST_F(ReportTest, CountsOfZeroPrintHundredPercentLines) {
    EXPECT_EQ(Report({100, 100, 100, 100}, Options(0, 1)), Golden(AllCountsZeroReport));
}

// The same four scores on the pairwise basis, under a criterion that no golden text uses. Checking
// the last two lines is enough, since all six differences are 0 and what matters is how a count of
// zero is worded.
TEST_F(ReportTest, CountsOfZeroInPairwiseSection) {
    const std::vector<std::string> lines = Lines(Report({100, 100, 100, 100}, Options(6, 0)));
    // The closing percentage is expected as the very last entry, so anything the report wrote
    // after it would show up here.
    EXPECT_EQ(lines.back(), " PERCENTAGE of normal population expected to exhibit this number or "
                            "more of abnormal differences= 100%");
    // The blank after the 0 belongs to the expected text: the pairwise count line ends with one,
    // the matching line for deviations does not.
    EXPECT_EQ(lines[lines.size() - 2],
              " NUMBER of case's pairwise differences that meet criterion for abnormality =  0 ");
}

// The literal integration would stop at an accidental agreement of its first
// two Simpson estimates and print 10.732 here.
TEST_F(ReportTest, MendedIntegrationPrintsZeroForLargeDifference) {
    // VC minus PR is 45.002 - 131.29 = -86.288, printed as -86. The fractions are part of the
    // case, because the agreement described above depends on the exact values; rounding the scores
    // could make the test pass without exercising it.
    const std::vector<std::string> lines = Lines(Report({45.002, 131.29, 131, 102}, Options(2, 0)));
    // The whole line is spelled out, padding and the two trailing blanks included, since it is
    // compared as one string.
    const std::string expected =
        " VC minus PR                         -86                          "
        "0.000%  ";
    // The line may stand anywhere in the report, so the test does not depend on how many lines
    // come before the difference section.
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

// The two reports differ in their basis alone. INPUTS defines both deviations and pairwise
// differences whichever is chosen, which is why the common part reaches as far as the results for
// the low scores.
TEST_F(ReportTest, BothBasesShareEverythingBeforeTheDifferenceSection) {
    const std::vector<std::string> deviation = Lines(Report({70, 85, 100, 115}, Options(4, 1)));
    const std::vector<std::string> pairwise = Lines(Report({70, 85, 100, 115}, Options(4, 0)));
    // Counted from the blank line that opens the report, entries 0 to 31 run through the low score
    // percentage and two of the three blank lines after it. Entry 32 is the third blank line and
    // entry 33 the heading of the section. A line added to or taken from the common part changes
    // this number.
    const std::size_t shared = 32; // title, reference, inputs and scores
    // These stop the test before std::equal could run past an end: it takes its length from the
    // first range alone, so pairwise needs 32 lines as well.
    ASSERT_GT(deviation.size(), shared);
    ASSERT_GT(pairwise.size(), shared);
    EXPECT_TRUE(std::equal(deviation.begin(), deviation.begin() + shared, pairwise.begin()));
    // The headings show that the reports really part here; without them, two reports with the same
    // section would pass the comparison above.
    EXPECT_EQ(deviation[shared + 1], " Deviations of each Index from case's Index mean - "
                                     "percentage of population estimated to");
    EXPECT_EQ(pairwise[shared + 1], " Pairwise differences between WISC-IV Indices - percentage "
                                    "of population estimated to");
}

} // namespace
