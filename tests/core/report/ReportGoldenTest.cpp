// Golden report texts (tests/support/golden) and the rules of report
// composition.
#include "core/analysis/Analysis.h"
#include "core/common/MethodReference.h"
#include "core/report/Report.h"
#include "support/Golden.h"
#include "support/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// Builds report texts from scores through the real analysis, so a golden comparison covers the
// figures as well as the layout. In analysisOptions the first number picks the criterion and the
// second the kind of difference: 1 for deviations from the case's mean, 0 for pairwise
// differences.
class ReportTest : public ReportFixture {
protected:
    // Analyses the scores and appends their report to text.
    void append(std::string& text, std::array<double, IndexCount> scores,
                const AnalysisOptions& options, const std::vector<std::string>& notes = {}) {
        // The same options go to the analysis and to the report, so the criterion printed is the
        // one the figures were counted with.
        AppendReport(text, AnalyseScores(scores, options), options, notes, NotesCaption);
    }

    // The report of one case appended to an empty text.
    std::string report(std::array<double, IndexCount> scores, const AnalysisOptions& options,
                       const std::vector<std::string>& notes = {}) {
        std::string text;
        append(text, scores, options, notes);
        return text;
    }
};

TEST_F(ReportTest, FirstReportInEmptyTextHasNoSeparator) {
    EXPECT_EQ(report({126, 100, 100, 100}, analysisOptions(4, 1)),
              goldenReport("report_126_100_100_100_deviation.txt"));
}

// Both reports go into one text, since the separator depends on what the text already holds. The
// second golden file therefore starts with the separator, and the plain concatenation has to
// match.
TEST_F(ReportTest, SecondReportFollowsSeparator) {
    std::string text;
    append(text, {126, 100, 100, 100}, analysisOptions(4, 1));
    append(text, {70, 85, 100, 115}, analysisOptions(4, 0));
    EXPECT_EQ(text, goldenReport("report_126_100_100_100_deviation.txt") +
                        goldenReport("report_second_appended.txt"));
}

TEST_F(ReportTest, NotesBlockAndCriterionOne) {
    EXPECT_EQ(
        report({85, 100, 100, 100}, analysisOptions(1, 0), {"First line of notes", "second line"}),
        goldenReport("report_notes.txt"));
}

TEST_F(ReportTest, CountsOfZeroPrintHundredPercentLines) {
    EXPECT_EQ(report({100, 100, 100, 100}, analysisOptions(0, 1)),
              goldenReport("report_100_100_100_100_criterion0.txt"));
}

// Equal scores make each pairwise difference 0, so none is abnormal. Every case shows at least
// zero abnormal differences, hence 100%.
TEST_F(ReportTest, CountsOfZeroInPairwiseSection) {
    const std::vector<std::string> lines =
        crlfLines(report({100, 100, 100, 100}, analysisOptions(6, 0)));
    EXPECT_EQ(lines.back(), " PERCENTAGE of normal population expected to exhibit this number or "
                            "more of abnormal differences= 100%");
    EXPECT_EQ(lines[lines.size() - 2],
              " NUMBER of case's pairwise differences that meet criterion for abnormality =  0 ");
}

// The literal integration would stop at an accidental agreement of its first
// two Simpson estimates and print 10.732 here.
TEST_F(ReportTest, MendedIntegrationPrintsZeroForLargeDifference) {
    const std::vector<std::string> lines =
        crlfLines(report({45.002, 131.29, 131, 102}, analysisOptions(2, 0)));
    const std::string expected =
        " VC minus PR                         -86                          "
        "0.000%  ";
    // The line is searched for in the whole report but must match completely, column blanks
    // included.
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

TEST_F(ReportTest, BothBasesShareEverythingBeforeTheDifferenceSection) {
    const std::vector<std::string> deviation =
        crlfLines(report({70, 85, 100, 115}, analysisOptions(4, 1)));
    const std::vector<std::string> pairwise =
        crlfLines(report({70, 85, 100, 115}, analysisOptions(4, 0)));
    const std::size_t shared = 32; // title, reference, inputs and scores
    // std::equal gets no end for the second range, so both reports must be known to hold the 32
    // lines before it runs.
    ASSERT_GT(deviation.size(), shared);
    ASSERT_GT(pairwise.size(), shared);
    EXPECT_TRUE(std::equal(deviation.begin(), deviation.begin() + shared, pairwise.begin()));
    EXPECT_EQ(deviation[shared + 1], " Deviations of each Index from case's Index mean - "
                                     "percentage of population estimated to");
    EXPECT_EQ(pairwise[shared + 1], " Pairwise differences between WISC-IV Indices - percentage "
                                    "of population estimated to");
}

} // namespace
