/*
 * Works out the geometry and the texts of the profile chart from an analysis result.
 * buildProfileChart fills the score panel, then the difference panel, then the legend and the
 * summary, which reuse texts made earlier. Difference rows are made in two stages, values and
 * texts first and positions second, because the axis range depends on all the rows together. The
 * abnormal flags are copied from the result, while the cut-off and the critical sizes are computed
 * here from the criterion in the options, so result and options must belong together.
 */
#include "core/chart/ProfileChartModel.h"

#include "core/analysis/BaseRates.h"
#include "core/common/NumberFormat.h"
#include "core/extended/Extended.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace korvessa {

namespace {

constexpr double IndexMean = 100;
constexpr double IndexSd = 15;

// In the order of the result's arrays of scores, which are read with the same subscript.
constexpr std::array<const char*, IndexCount> IndexLabels = {"VC", "PR", "WM", "PS"};
constexpr const char* Minus = " \u2212 "; // between the two members of a difference

// Steps between the labelled grid lines of the difference axis, in Index
// points: the smallest that leaves room for a label, so that the axis ends
// on a labelled line.
constexpr std::array<double, 4> DifferenceSteps = {15, 30, 60, 120};
// In logical pixels, from one labelled grid line to the next.
constexpr double MinimumLabelSpacing = 36;
// The axis reaches at least this far either way, so that small differences
// are not blown up.
constexpr double MinimumDifferenceRange = 30;

std::string percentText(double value, int decimals, char decimalSeparator) {
    return FormatFixed(value, 0, decimals, decimalSeparator) + "%";
}

// A count's base rate as the report writes it: "100%" when nothing was
// abnormal.
std::string baseRateText(int count, double baseRate, char decimalSeparator) {
    // For a count of zero the rate passed in is ignored, and the text has no decimals, unlike the
    // two decimals of other counts.
    if (count == 0)
        return "100%";
    return percentText(baseRate, 2, decimalSeparator);
}

std::string countLine(const char* what, int count, double baseRate, char decimalSeparator) {
    return std::string(what) + ": " + std::to_string(count) + " (base rate " +
           baseRateText(count, baseRate, decimalSeparator) + ")";
}

std::vector<ChartTick> scoreTicks() {
    std::vector<ChartTick> ticks;
    // The values are whole numbers that a double holds exactly, so the loop ends on 160 itself and
    // gives nine ticks: 40, 55, 70 and so on.
    for (double value = ScoreScaleMin; value <= ScoreScaleMax; value += ScoreGridStep)
        ticks.push_back({value, scoreY(value), std::to_string(static_cast<int>(value))});
    return ticks;
}

void placeScores(ProfileChartModel& chart, const AnalysisResult& result, char decimalSeparator) {
    // Each Index takes a quarter of the plot, 290 / 4 = 72.5 pixels, and its marker stands in the
    // middle of it: the first at 52 + 36.25 = 88.25.
    const double slot = chart.scorePlot.width() / IndexCount;
    for (int i = 0; i < IndexCount; ++i) {
        ScoreMark& mark = chart.scores[i];
        mark.label = IndexLabels[i];
        mark.score = result.scores[i];
        mark.scoreText = FormatFixed(result.scores[i], 0, 0, decimalSeparator);
        mark.lowerText = percentText(result.percentLower[i], 2, decimalSeparator);
        mark.abnormallyLow = result.abnormallyLow[i];
        mark.x = chart.scorePlot.left + (i + 0.5) * slot;
        // The position is clamped but the text is not: a score of 165 is labelled with its real
        // value and drawn on the plot's top edge.
        mark.y = scoreY(std::clamp(result.scores[i], ScoreScaleMin, ScoreScaleMax));
    }
}

// One row of the difference panel before it is placed: the difference,
// written with `decimals` decimals, the percentage obtaining a larger one,
// and the critical size.
DifferenceBar differenceRow(std::string label, const Extended& difference, int decimals,
                            double largerPercent, double criticalSize, bool abnormal,
                            char decimalSeparator) {
    // The x and y fields stay 0 here; placeDifferences fills them once the range is known.
    DifferenceBar row;
    row.label = std::move(label);
    // The double serves to place the bar. The text is formatted from the extended value instead,
    // so that it does not inherit the rounding to double.
    row.value = static_cast<double>(difference);
    row.valueText = FormatFixed(difference, 0, decimals, decimalSeparator);
    row.largerText = percentText(largerPercent, 3, decimalSeparator);
    row.criticalSize = criticalSize;
    row.criticalText = FormatFixed(criticalSize, 0, 2, decimalSeparator);
    row.abnormal = abnormal;
    return row;
}

// The rows of the difference panel before they are placed.
std::vector<DifferenceBar> deviationRows(const AnalysisResult& result, Criterion criterion,
                                         char decimalSeparator) {
    // Critical sizes, percentages and flags are all read with the same i, so their arrays must
    // keep the order of IndexLabels.
    const std::array<double, IndexCount> critical = criticalDeviations(criterion);
    std::vector<DifferenceBar> rows;
    for (int i = 0; i < IndexCount; ++i)
        rows.push_back(differenceRow(std::string(IndexLabels[i]) + Minus + "mean",
                                     ScoreDeviation(result, i), 2, result.deviationPercent[i],
                                     critical[i], result.abnormalDeviation[i], decimalSeparator));
    return rows;
}

std::vector<DifferenceBar> pairRows(const AnalysisResult& result, Criterion criterion,
                                    char decimalSeparator) {
    const std::array<double, PairCount> critical = criticalPairDifferences(criterion);
    std::vector<DifferenceBar> rows;
    for (int p = 0; p < PairCount; ++p) {
        // The label names a first and b second, so this order has to agree with the sign of
        // PairDifference for the same p.
        const auto [a, b] = IndexPairs[p];
        rows.push_back(differenceRow(std::string(IndexLabels[a]) + Minus + IndexLabels[b],
                                     PairDifference(result, p), 0, result.pairwisePercent[p],
                                     critical[p], result.abnormalPair[p], decimalSeparator));
    }
    return rows;
}

// The axis range and the step of its labelled grid lines for rows whose
// differences and critical sizes must all fit.
std::pair<double, double> differenceScale(const std::vector<DifferenceBar>& rows) {
    // Starting from 30 keeps the range above zero, so the divisions by it here and in differenceX
    // are defined. Critical sizes count as well, so that their marks fit on the axis even when the
    // differences are small.
    double reach = MinimumDifferenceRange;
    for (const DifferenceBar& row : rows)
        reach = std::max({reach, std::fabs(row.value), row.criticalSize});
    const double halfWidth =
        (ChartLayout::DifferencePlotRight - ChartLayout::DifferencePlotLeft) / 2;
    for (double step : DifferenceSteps) {
        // Half the plot is 130 pixels, so three steps fit either way (43.3 pixels each) but four
        // do not (32.5). A reach of 40 gives a range of 45 in steps of 15; a reach of 50 would
        // need four of those, so the step becomes 30 and the range 60, with 65 pixels between
        // lines.
        const double range = step * std::ceil(reach / step);
        if (step * halfWidth / range >= MinimumLabelSpacing)
            return {range, step};
    }
    // Comes into play when the reach exceeds 360, three of the largest step. The range still
    // covers every row, but the labels stand closer than the minimum.
    const double step = DifferenceSteps.back();
    return {step * std::ceil(reach / step), step};
}

void placeDifferences(ProfileChartModel& chart, std::vector<DifferenceBar> rows) {
    const auto [range, step] = differenceScale(rows);
    chart.differenceRange = range;
    // range is a whole multiple of step, so the ticks hit 0 exactly, which the drawing relies on
    // to pick out the zero line, and end on range itself.
    for (double value = -range; value <= range; value += step)
        chart.differenceTicks.push_back(
            {value, differenceX(value, range), std::to_string(static_cast<int>(value))});
    // Four rows get 360 / 4 = 90 pixels each, six get 60. The half added to k centres a row in its
    // strip, so the first of four lies at 52 + 45 = 97.
    const double pitch = chart.differencePlot.height() / static_cast<double>(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        DifferenceBar& row = rows[k];
        row.y = chart.differencePlot.top + (static_cast<double>(k) + 0.5) * pitch;
        row.zeroX = differenceX(0, range);
        row.endX = differenceX(row.value, range);
        row.criticalLowX = differenceX(-row.criticalSize, range);
        row.criticalHighX = differenceX(row.criticalSize, range);
    }
    chart.differences = std::move(rows);
}

std::string summaryLine(const AnalysisResult& result, const AnalysisOptions& options,
                        char decimalSeparator) {
    const Criterion criterion = options.criterion;
    std::string line = std::string("Criterion ") + CriterionOptions[criterion.row()].percentLabel;
    line += options.differenceBasis == DifferenceBasis::Deviation
                ? ", deviations from the case's mean.   "
                : ", pairwise differences.   ";
    // The count of low scores appears with either basis; the count after it follows the chosen
    // one.
    line +=
        countLine("Abnormally low scores", result.lowCount, result.lowBaseRate, decimalSeparator);
    line += ".   ";
    if (options.differenceBasis == DifferenceBasis::Deviation)
        line += countLine("Abnormal deviations", result.deviationCount, result.deviationBaseRate,
                          decimalSeparator);
    else
        line += countLine("Abnormal differences", result.pairwiseCount, result.pairwiseBaseRate,
                          decimalSeparator);
    return line + ".";
}

} // namespace

double cutOffScore(Criterion criterion) {
    // oneTailedZ is negative, which puts the cut-off below the mean: about -1.645 at 5% gives 100
    // - 24.67 = 75.33.
    return IndexMean + IndexSd * CriterionOptions[criterion.row()].oneTailedZ;
}

std::array<double, IndexCount> criticalDeviations(Criterion criterion) {
    std::array<double, IndexCount> sizes{};
    // Each Index has its own standard deviation and so its own critical size; the factor of 15
    // turns standard units into Index points.
    for (int i = 0; i < IndexCount; ++i)
        sizes[i] = CriterionOptions[criterion.row()].twoTailedZ * DeviationSd[i] * IndexSd;
    return sizes;
}

std::array<double, PairCount> criticalPairDifferences(Criterion criterion) {
    const std::array<double, PairCount> sd = PairwiseSd();
    std::array<double, PairCount> sizes{};
    for (int p = 0; p < PairCount; ++p)
        sizes[p] = CriterionOptions[criterion.row()].twoTailedZ * sd[p] * IndexSd;
    return sizes;
}

double scoreY(double score) {
    // Measured from the top of the scale because y grows downwards: 160 lies at 52 and 40 at 412,
    // 3 pixels a point, so 100 lies at 232. A score outside the scale would land outside the plot,
    // which is why placeScores clamps first.
    const double fraction = (ScoreScaleMax - score) / (ScoreScaleMax - ScoreScaleMin);
    return ChartLayout::PlotTop + fraction * (ChartLayout::PlotBottom - ChartLayout::PlotTop);
}

double differenceX(double difference, double range) {
    const double middle = (ChartLayout::DifferencePlotLeft + ChartLayout::DifferencePlotRight) / 2;
    const double halfWidth =
        (ChartLayout::DifferencePlotRight - ChartLayout::DifferencePlotLeft) / 2;
    // range must not be zero. With a range of 30, a difference of 15 lies at 620 + 0.5 x 130 =
    // 685; one beyond the range stops at the plot's edge.
    return middle + std::clamp(difference / range, -1.0, 1.0) * halfWidth;
}

ProfileChartModel buildProfileChart(const AnalysisResult& result, const AnalysisOptions& options,
                                    char decimalSeparator) {
    using namespace ChartLayout;
    const Criterion criterion = options.criterion;
    const std::string label = CriterionOptions[criterion.row()].percentLabel;
    ProfileChartModel chart;
    chart.criterionLabel = label;

    chart.scoreTitle = "Index scores (% of population scoring lower)";
    // Set before placeScores, which takes the markers' x positions from its left edge and width.
    chart.scorePlot = {ScorePlotLeft, PlotTop, ScorePlotRight, PlotBottom};
    chart.scoreTicks = scoreTicks();
    // The higher score has the smaller y: 115 lies at 187 and 85 at 277, so the band's height
    // comes out positive.
    chart.bandTop = scoreY(AverageBandHigh);
    chart.bandBottom = scoreY(AverageBandLow);
    chart.cutOffScore = cutOffScore(criterion);
    chart.cutOffY = scoreY(chart.cutOffScore);
    chart.cutOffText =
        label + " cut-off score (" + FormatFixed(chart.cutOffScore, 0, 2, decimalSeparator) + ")";
    placeScores(chart, result, decimalSeparator);

    const bool deviations = options.differenceBasis == DifferenceBasis::Deviation;
    chart.differenceTitle = deviations ? "Deviations from the case's mean (Index points)"
                                       : "Pairwise differences (Index points)";
    chart.valueHeading = deviations ? "Deviation" : "Difference";
    chart.largerHeading = "% larger";
    // placeDifferences spreads the rows over this rectangle's height, so it must be set first.
    chart.differencePlot = {DifferencePlotLeft, PlotTop, DifferencePlotRight, PlotBottom};
    placeDifferences(chart, deviations ? deviationRows(result, criterion, decimalSeparator)
                                       : pairRows(result, criterion, decimalSeparator));

    chart.normalLegend = "Not abnormal";
    chart.abnormalLegend = "Abnormal at " + label;
    // Builds on cutOffText, so it has to follow the score panel's part above.
    chart.criterionLegend = chart.cutOffText + " and critical sizes";
    // The limits are written out in this text, so a change to AverageBandLow or AverageBandHigh
    // has to be made here too.
    chart.bandLegend = "Scores 85 to 115";
    chart.summary = summaryLine(result, options, decimalSeparator);
    return chart;
}

} // namespace korvessa
