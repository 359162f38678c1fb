// The profile chart's model on its own: the marks it flags are the ones the
// report counts (scores at and one ulp around a cut-off or a critical size
// included), its texts are the report's figures, and its positions follow
// the two scales.
#include "core/chart/ProfileChartModel.h"

#include "core/analysis/BaseRates.h"
#include "core/report/Report.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ReportText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

using Scores = std::array<double, IndexCount>;

// The criterion is a position in CriterionOptions: 0 is 25%, 1 is 15.87%, 4 is 5% and 6 is 1%.
struct ChartCase {
    std::string name;
    Scores scores;
    int criterion;
};

// Composes the report from the same result and options as the chart and splits it at each CR LF.
// Text after the last line end is dropped, since a line is taken only once its end is found.
std::vector<std::string> reportLinesOf(const AnalysisResult& result, const AnalysisOptions& options,
                                       char separator) {
    const std::string text = ComposeReport({}, result, options, {}, "User's Notes:", separator);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The line of the report that begins with prefix.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    // rfind with position 0 can match only at the start of the line, so a prefix further along
    // does not count. The first matching line wins.
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return line;
    // Records the failure without ending the test; the empty line returned then makes wordsAfter
    // give no words and the substr in reportedCount throw.
    ADD_FAILURE() << "no line begins with \"" << prefix << "\"";
    return {};
}

// The number at the end of a count line of the report.
int reportedCount(const std::vector<std::string>& lines, const std::string& prefix) {
    // stoi reads the digits after the prefix and stops at the first character that is not one.
    return std::stoi(lineStarting(lines, prefix).substr(prefix.size()));
}

// The blank-separated words of a line after its first `skip` words.
std::vector<std::string> wordsAfter(const std::string& line, int skip) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    // The skip is limited to the number of words, so a line that is too short gives an empty list
    // rather than an iterator past the end.
    return {words.begin() + std::min<std::size_t>(skip, words.size()), words.end()};
}

// These prefixes have to match the report's wording up to the number, leading blank and equals
// sign included.
const std::string LowCountPrefix = " NUMBER of case's Index scores classified as abnormally low = ";
const std::string DeviationCountPrefix =
    " NUMBER of case's deviation scores that meet criterion for abnormality = ";
const std::string PairwiseCountPrefix =
    " NUMBER of case's pairwise differences that meet criterion for abnormality = ";

// The largest VC score (the other three at 100) for which the analysis does
// not flag what isAbnormal looks at, between a flagged and an unflagged score.
template <typename Flag>
double lastUnflaggedVc(double unflagged, double flagged, int criterion, Flag isAbnormal) {
    // Bisection. The caller must pass one score that is not flagged and one that is; every round
    // keeps that true, and the loop ends when no double lies between them. The flagged end may be
    // on either side, since nextafter steps towards it. From 100 and 40 at 5%, the first middle,
    // 70, is abnormally low and becomes the flagged end, and the next middle is 85. An interval of
    // 60 takes about fifty rounds.
    while (std::nextafter(unflagged, flagged) != flagged) {
        const double middle = unflagged + (flagged - unflagged) / 2;
        const AnalysisResult r =
            AnalyseScores({middle, 100, 100, 100}, analysisOptions(criterion, 1));
        (isAbnormal(r) ? flagged : unflagged) = middle;
    }
    return unflagged;
}

// Three cases for each edge, because a comparison that is strict in one place and not in another,
// or a sum rounded differently, shows only within an ulp of it.
void addAround(std::vector<ChartCase>& cases, const std::string& name, double vc, int criterion) {
    // Only a direction for nextafter; the scores themselves stay finite.
    const double inf = std::numeric_limits<double>::infinity();
    cases.push_back(
        {name + " one ulp below", {std::nextafter(vc, -inf), 100, 100, 100}, criterion});
    cases.push_back({name + " exactly", {vc, 100, 100, 100}, criterion});
    cases.push_back({name + " one ulp above", {std::nextafter(vc, inf), 100, 100, 100}, criterion});
}

std::vector<ChartCase> chartCases() {
    // Chosen by hand. A VC of 126 lies just past an edge: VC - PR is 26 against a 5% critical size
    // of 25.63.
    std::vector<ChartCase> cases = {
        {"all at the mean", {100, 100, 100, 100}, 4},
        {"one SD steps", {70, 85, 100, 115}, 4},
        {"one SD steps at 25%", {70, 85, 100, 115}, 0},
        {"one SD steps at 1%", {70, 85, 100, 115}, 6},
        {"VC 126", {126, 100, 100, 100}, 4},
        {"extremes", {155, 45, 150, 50}, 2},
        {"fractions", {84.9, 100.5, 99.999, 137.5}, 1},
    };
    // Each criterion adds six edges of three cases, so the four add 72 to the seven above.
    for (int criterion : {0, 1, 4, 6}) {
        const std::string at = " at " + std::string(CriterionOptions[criterion].percentLabel);
        // For criterion 1 this edge is 85, for criterion 4 it is 75.33.
        addAround(cases, "cut-off" + at, cutOffScore(Criterion(criterion)), criterion);
        // VC - PR equal to its critical size, and VC's deviation from the
        // mean (three quarters of VC - 100) equal to its own.
        addAround(cases, "VC-PR critical size" + at,
                  100 + criticalPairDifferences(Criterion(criterion))[0], criterion);
        // With the others at 100 the mean is (VC + 300) / 4, hence the factor 4 / 3: at 5% the
        // critical 16.76 puts VC at about 122.35. Rounding in this product may leave it slightly
        // off the score where the flag really changes, which the searches below find directly.
        addAround(cases, "VC deviation critical size" + at,
                  100 + criticalDeviations(Criterion(criterion))[IndexSlot(IndexId::VC)] * 4 / 3,
                  criterion);
        // Where the analysis itself changes its mind.
        addAround(cases, "last VC not abnormally low" + at,
                  lastUnflaggedVc(100, 40, criterion,
                                  [](const AnalysisResult& r) {
                                      return r.abnormallyLow[IndexSlot(IndexId::VC)];
                                  }),
                  criterion);
        // Searches upwards, because with PR at 100 a higher VC widens the pair's difference: at
        // 160 it is 60, far over the 5% size of 25.63.
        addAround(cases, "last VC-PR not abnormal" + at,
                  lastUnflaggedVc(100, 160, criterion,
                                  [](const AnalysisResult& r) { return r.abnormalPair[0]; }),
                  criterion);
        // At 160 the mean is 115 and VC's deviation 45, so the flagged end does hold a flagged
        // score.
        addAround(cases, "last VC deviation not abnormal" + at,
                  lastUnflaggedVc(100, 160, criterion,
                                  [](const AnalysisResult& r) {
                                      return r.abnormalDeviation[IndexSlot(IndexId::VC)];
                                  }),
                  criterion);
    }
    return cases;
}

// A flag adds 1 when set and 0 when not.
int flagged(const ProfileChartModel& chart) {
    int count = 0;
    for (const ScoreMark& mark : chart.scores)
        count += mark.abnormallyLow;
    return count;
}

// A row is one index's deviation or one pair, depending on the basis the chart was built with.
int flaggedRows(const ProfileChartModel& chart) {
    int count = 0;
    for (const DifferenceBar& bar : chart.differences)
        count += bar.abnormal;
    return count;
}

// One analysis feeds both the chart and the report, so a disagreement lies in how one of them
// presents the result and not in the scoring.
TEST(ProfileChartModel, FlagsAreWhatTheReportCounts) {
    for (const ChartCase& c : chartCases()) {
        // The basis decides what the rows stand for and which count line the report carries, so
        // every case runs with both.
        for (int basis : {0, 1}) {
            SCOPED_TRACE(c.name + (basis ? ", deviations" : ", pairs"));
            const AnalysisOptions options = analysisOptions(c.criterion, basis);
            const AnalysisResult result = AnalyseScores(c.scores, options);
            const ProfileChartModel chart = buildProfileChart(result, options, '.');
            const std::vector<std::string> report = reportLinesOf(result, options, '.');

            EXPECT_EQ(flagged(chart), reportedCount(report, LowCountPrefix));
            // The totals could agree while the wrong marks are flagged, so each mark is also
            // checked against the analysis.
            for (int i = 0; i < IndexCount; ++i)
                EXPECT_EQ(chart.scores[i].abnormallyLow, result.abnormallyLow[i]) << i;
            if (basis == 1) {
                // Must stop the test on a wrong size, as the loop below indexes the rows without a
                // check.
                ASSERT_EQ(chart.differences.size(), std::size_t(IndexCount));
                EXPECT_EQ(flaggedRows(chart), reportedCount(report, DeviationCountPrefix));
                for (int i = 0; i < IndexCount; ++i)
                    EXPECT_EQ(chart.differences[i].abnormal, result.abnormalDeviation[i]) << i;
            } else {
                ASSERT_EQ(chart.differences.size(), std::size_t(PairCount));
                // The scores 70, 85, 100, 115 at 5%, for example, have three abnormal pairs but
                // only two abnormal deviations.
                EXPECT_EQ(flaggedRows(chart), reportedCount(report, PairwiseCountPrefix));
                for (int p = 0; p < PairCount; ++p)
                    EXPECT_EQ(chart.differences[p].abnormal, result.abnormalPair[p]) << p;
            }
        }
    }
}

// The analysis at the edges themselves: a score exactly at the 15.87%
// cut-off (z = -1) is not abnormally low, one ulp lower is.
TEST(ProfileChartModel, ScoreAtTheCutOffIsNotAbnormallyLow) {
    // Criterion 1 is used because its cut-off is a whole number that a double holds exactly, so
    // "at the cut-off" is meant literally.
    const AnalysisOptions options = analysisOptions(1, 1);
    EXPECT_EQ(cutOffScore(Criterion(1)), 85.0);
    const double below = std::nextafter(85.0, 0.0);
    EXPECT_FALSE(buildProfileChart(AnalyseScores({85, 100, 100, 100}, options), options, '.')
                     .scores[IndexSlot(IndexId::VC)]
                     .abnormallyLow);
    EXPECT_TRUE(buildProfileChart(AnalyseScores({below, 100, 100, 100}, options), options, '.')
                    .scores[IndexSlot(IndexId::VC)]
                    .abnormallyLow);
}

// Every text of a mark is the report's figure, in the report's row for it.
TEST(ProfileChartModel, TextsAreTheReportsFigures) {
    // Whole scores, halves, tenths and a quarter, so that figures with and without decimals are
    // compared.
    for (const Scores& scores :
         {Scores{70, 85, 100, 115}, Scores{100.5, 99.5, 84.9, 137.25}, Scores{155, 45, 150, 50}}) {
        // The chart and the report get the same separator; a figure that ignored it on one side
        // would differ.
        for (char separator : {'.', ','}) {
            for (int basis : {0, 1}) {
                const AnalysisOptions options = analysisOptions(3, basis);
                const AnalysisResult result = AnalyseScores(scores, options);
                const ProfileChartModel chart = buildProfileChart(result, options, separator);
                const std::vector<std::string> report = reportLinesOf(result, options, separator);
                // In slot order. Four words come before the figures in these rows, which is why
                // four are skipped.
                const char* scoreRows[] = {"  Verbal", "  Perceptual", "  Working", "  Processing"};
                for (int i = 0; i < IndexCount; ++i)
                    EXPECT_EQ(wordsAfter(lineStarting(report, scoreRows[i]), 4),
                              (std::vector<std::string>{chart.scores[i].scoreText,
                                                        chart.scores[i].lowerText}));
                // Also in slot order, so that both a deviation's row number and the two members of
                // IndexPairs can index it.
                const char* indices[] = {"VC", "PR", "WM", "PS"};
                for (std::size_t k = 0; k < chart.differences.size(); ++k) {
                    const DifferenceBar& bar = chart.differences[k];
                    // For deviations row k is index k against the mean; for pairs IndexPairs[k]
                    // holds the slots of the two indices. Either way the row opens with exactly
                    // three words, such as "VC minus PR".
                    std::string row = std::string(" ") +
                                      indices[basis == 1 ? k : IndexPairs[k][0]] + " minus " +
                                      (basis == 1 ? "mean" : indices[IndexPairs[k][1]]);
                    // The whole remainder of the row is compared, so the value and the percentage
                    // must be the only words left and neither may contain a blank.
                    EXPECT_EQ(wordsAfter(lineStarting(report, row), 3),
                              (std::vector<std::string>{bar.valueText, bar.largerText}));
                }
            }
        }
    }
}

// Literal texts here, since the comparison with the report would miss an error that both shared.
TEST(ProfileChartModel, LabelsAndSummary) {
    const AnalysisOptions deviations = analysisOptions(4, 1);
    const AnalysisResult result = AnalyseScores({70, 85, 100, 115}, deviations);
    const ProfileChartModel chart = buildProfileChart(result, deviations, '.');
    EXPECT_EQ(chart.criterionLabel, "5%");
    EXPECT_EQ(chart.scores[IndexSlot(IndexId::VC)].scoreText, "70");
    // 70 is two standard deviations of 15 below the mean of 100, and 2.28% of a normal
    // distribution lies lower.
    EXPECT_EQ(chart.scores[IndexSlot(IndexId::VC)].lowerText, "2.28%");
    EXPECT_EQ(chart.scores[IndexSlot(IndexId::WM)].lowerText, "50.00%");
    // The label uses the true minus sign, U+2212, while the value below keeps the ASCII hyphen the
    // report prints.
    EXPECT_EQ(chart.differences[IndexSlot(IndexId::VC)].label, "VC \u2212 mean");
    // The mean of the four scores is 92.5, so VC deviates by 70 - 92.5 = -22.5, written with two
    // decimals.
    EXPECT_EQ(chart.differences[IndexSlot(IndexId::VC)].valueText, "-22.50");
    EXPECT_EQ(chart.criterionLegend, "5% cut-off score (75.33) and critical sizes");
    EXPECT_EQ(chart.summary, "Criterion 5%, deviations from the case's mean.   "
                             "Abnormally low scores: 1 (base rate 14.29%).   "
                             "Abnormal deviations: 2 (base rate 3.22%).");

    const AnalysisOptions pairs = analysisOptions(4, 0);
    // The comma has to reach the base rates inside the summary too, as in 14,29%.
    const ProfileChartModel pairChart =
        buildProfileChart(AnalyseScores({70, 85, 100, 115}, pairs), pairs, ',');
    // Row 2 is VC against PS: 70 - 115 = -45, written without decimals as both scores are whole.
    EXPECT_EQ(pairChart.differences[2].label, "VC \u2212 PS");
    EXPECT_EQ(pairChart.differences[2].valueText, "-45");
    EXPECT_EQ(pairChart.summary, "Criterion 5%, pairwise differences.   "
                                 "Abnormally low scores: 1 (base rate 14,29%).   "
                                 "Abnormal differences: 3 (base rate 2,00%).");

    const AnalysisOptions strict = analysisOptions(1, 0);
    const ProfileChartModel flat =
        buildProfileChart(AnalyseScores({100, 100, 100, 100}, strict), strict, '.');
    // With nothing abnormal the base rate is written as a bare 100%, without decimals.
    EXPECT_EQ(flat.summary, "Criterion 15.87%, pairwise differences.   "
                            "Abnormally low scores: 0 (base rate 100%).   "
                            "Abnormal differences: 0 (base rate 100%).");
}

TEST(ProfileChartModel, CutOffsAndCriticalSizes) {
    // From 25% down to 1%, in criterion order. A cut-off has all of its percentage in the low
    // tail: at 5% it lies 1.645 standard deviations below 100, or 24.67 points.
    const double cutOffs[] = {89.88265, 85, 84.453499, 80.77672, 75.32719, 69.193765, 65.10478};
    for (int c = 0; c < CriterionCount; ++c) {
        EXPECT_NEAR(cutOffScore(Criterion(c)), cutOffs[c], 1e-9) << c;
        // Critical sizes use the two-tailed z, since a difference can be abnormal in either
        // direction; at 5% that is 1.96 and not the 1.645 of the cut-off.
        const double z = CriterionOptions[c].twoTailedZ;
        for (int i = 0; i < IndexCount; ++i)
            EXPECT_NEAR(criticalDeviations(Criterion(c))[i], z * DeviationSd[i] * 15, 1e-12);
        for (int p = 0; p < PairCount; ++p)
            EXPECT_NEAR(criticalPairDifferences(Criterion(c))[p],
                        z * std::sqrt(PairwiseVariance[p]) * 15, 1e-12);
    }
    // 5%: 1.959964 x 0.5701 x 15 for a VC deviation, 1.959964 x sqrt(0.76) x 15 for VC - PR.
    EXPECT_NEAR(criticalDeviations(Criterion(4))[IndexSlot(IndexId::VC)], 16.7606, 1e-4);
    EXPECT_NEAR(criticalPairDifferences(Criterion(4))[0], 25.6298, 1e-4);
}

TEST(ProfileChartModel, ScoreScalePositions) {
    // The scale is turned over: a higher score has a smaller y, as y grows downwards.
    EXPECT_EQ(scoreY(160), ChartLayout::PlotTop);
    EXPECT_EQ(scoreY(40), ChartLayout::PlotBottom);
    EXPECT_EQ(scoreY(100), (ChartLayout::PlotTop + ChartLayout::PlotBottom) / 2);

    const AnalysisOptions options = analysisOptions(4, 1);
    const ProfileChartModel chart =
        buildProfileChart(AnalyseScores({70, 85, 100, 155}, options), options, '.');
    // From 40 to 160 in steps of 15 is eight intervals, so nine ticks.
    ASSERT_EQ(chart.scoreTicks.size(), std::size_t(9));
    for (std::size_t k = 0; k < chart.scoreTicks.size(); ++k) {
        EXPECT_EQ(chart.scoreTicks[k].value, 40 + 15.0 * static_cast<double>(k));
        EXPECT_EQ(chart.scoreTicks[k].position, scoreY(chart.scoreTicks[k].value));
    }
    EXPECT_EQ(chart.scoreTicks.front().text, "40");
    EXPECT_EQ(chart.scoreTicks.back().text, "160");
    // The band covers one standard deviation on either side of 100, and its top is the higher
    // score.
    EXPECT_EQ(chart.bandTop, scoreY(115));
    EXPECT_EQ(chart.bandBottom, scoreY(85));
    EXPECT_EQ(chart.cutOffY, scoreY(75.32719));
    // Three pixels a point: 360 pixels for 120 points.
    EXPECT_DOUBLE_EQ(
        chart.scores[IndexSlot(IndexId::VC)].y - chart.scores[IndexSlot(IndexId::PR)].y, 45);
    EXPECT_EQ(chart.scores[IndexSlot(IndexId::PS)].y, scoreY(155));
    // The four Indices in order, evenly across the plot.
    const double slot = chart.scorePlot.width() / 4;
    for (int i = 0; i < IndexCount; ++i)
        EXPECT_DOUBLE_EQ(chart.scores[i].x, chart.scorePlot.left + (i + 0.5) * slot);
}

TEST(ProfileChartModel, DifferenceAxisHoldsEveryBarAndCriticalSize) {
    struct AxisCase {
        Scores scores;
        int criterion;
        int basis;
        // Half the axis, which runs from -range to range.
        double range;
        double step;
    };
    // The range has to hold the longest bar and the largest critical size, whichever is greater,
    // and the table has cases decided by each. A range of 45 in steps of 15 gives seven ticks, one
    // of 120 in steps of 60 gives five.
    const AxisCase cases[] = {
        {{100, 100, 100, 100}, 0, 1, 30, 15}, // small critical sizes: at least 30
        {{100, 100, 100, 100}, 6, 0, 45, 15}, // 1% critical size of WM - PS: 42.3
        {{70, 85, 100, 115}, 4, 0, 45, 15},   // VC - PS: -45
        {{70, 85, 100, 115}, 4, 1, 30, 15},   // deviations up to 22.5
        {{155, 45, 150, 50}, 4, 0, 120, 60},  // VC - PR: 110
        {{155, 45, 150, 50}, 4, 1, 60, 30},   // deviations of 55
    };
    for (const AxisCase& c : cases) {
        const AnalysisOptions options = analysisOptions(c.criterion, c.basis);
        const ProfileChartModel chart =
            buildProfileChart(AnalyseScores(c.scores, options), options, '.');
        EXPECT_EQ(chart.differenceRange, c.range);
        // front() and back() of an empty vector are undefined, so the test stops here if there are
        // no ticks.
        ASSERT_FALSE(chart.differenceTicks.empty());
        EXPECT_EQ(chart.differenceTicks.front().value, -c.range);
        EXPECT_EQ(chart.differenceTicks.back().value, c.range);
        EXPECT_EQ(chart.differenceTicks.front().position, ChartLayout::DifferencePlotLeft);
        EXPECT_EQ(chart.differenceTicks.back().position, ChartLayout::DifferencePlotRight);
        for (std::size_t k = 1; k < chart.differenceTicks.size(); ++k) {
            // Exact comparison works because the ticks are whole numbers; the next check keeps
            // neighbours at least 36 pixels apart.
            EXPECT_EQ(chart.differenceTicks[k].value - chart.differenceTicks[k - 1].value, c.step);
            EXPECT_GE(chart.differenceTicks[k].position - chart.differenceTicks[k - 1].position,
                      36);
        }
        // The plot's width is shared by 2 x range points: a range of 30 spreads it over 60.
        const double pixelsPerPoint = chart.differencePlot.width() / (2 * c.range);
        for (const DifferenceBar& bar : chart.differences) {
            // Nothing may need clipping: neither the bar nor its critical marks run past the end
            // of the axis.
            EXPECT_LE(std::fabs(bar.value), c.range);
            EXPECT_LE(bar.criticalSize, c.range);
            EXPECT_DOUBLE_EQ(bar.zeroX, differenceX(0, c.range));
            // Signed on purpose, so that a negative value must lead left of zero; the critical
            // marks lie equally far on both sides whatever the sign.
            EXPECT_NEAR(bar.endX - bar.zeroX, bar.value * pixelsPerPoint, 1e-9);
            EXPECT_NEAR(bar.criticalHighX - bar.zeroX, bar.criticalSize * pixelsPerPoint, 1e-9);
            EXPECT_NEAR(bar.zeroX - bar.criticalLowX, bar.criticalSize * pixelsPerPoint, 1e-9);
            EXPECT_GT(bar.y, chart.differencePlot.top);
            EXPECT_LT(bar.y, chart.differencePlot.bottom);
        }
        // Rows run downwards in the order of the model, no two at the same height.
        for (std::size_t k = 1; k < chart.differences.size(); ++k)
            EXPECT_GT(chart.differences[k].y, chart.differences[k - 1].y);
    }
}

} // namespace
