// The profile chart of one computed case, as numbers and texts: where every
// mark of the chart goes on a canvas of fixed logical size, which marks are
// abnormal (taken from the analysis, never judged again here) and the texts
// written beside them, formatted as the report writes them. Painting this
// model on a screen, an image or a PDF page is left to the layers above.
#pragma once

#include "core/analysis/Analysis.h"

#include <array>
#include <string>
#include <vector>

namespace korvessa {

// The canvas, in logical pixels (96 per inch), and its fixed places.
namespace ChartLayout {
inline constexpr double Width = 900;
inline constexpr double Height = 500;
inline constexpr double Margin = 12;
// Baseline of the two panel titles.
inline constexpr double TitleBaseline = 24;
// Both plots span the same height.
inline constexpr double PlotTop = 52;
inline constexpr double PlotBottom = 412;
// Baseline of the labels under the plots (Indices, difference ticks).
inline constexpr double AxisLabelBaseline = 432;
// Middle of the legend's line and baseline of the summary line.
inline constexpr double LegendMiddle = 458;
inline constexpr double SummaryBaseline = 488;

// The score panel: the plot, tick labels right-aligned left of it, the
// criterion's label left-aligned right of it.
inline constexpr double ScorePlotLeft = 52;
inline constexpr double ScorePlotRight = 342;
inline constexpr double ScoreTickLabelRight = 44;
inline constexpr double CutOffLabelLeft = 348;

// The difference panel: row labels right-aligned left of the plot, then two
// right-aligned columns (the difference, the percentage obtaining larger).
inline constexpr double DifferencePanelLeft = 408;
inline constexpr double RowLabelRight = 482;
inline constexpr double DifferencePlotLeft = 490;
inline constexpr double DifferencePlotRight = 750;
inline constexpr double ValueColumnRight = 818;
inline constexpr double PercentColumnRight = 888;
// Baseline of the two column headings.
inline constexpr double ColumnHeadingBaseline = 44;

inline constexpr double MarkerRadius = 6;
inline constexpr double BarThickness = 14;
// Half the height of the dashed marks of a row's critical size.
inline constexpr double CriticalMarkReach = 13;
// Gap between a marker and its texts.
inline constexpr double LabelGap = 5;
} // namespace ChartLayout

// The standard-score scale of the score panel.
inline constexpr double ScoreScaleMin = 40;
inline constexpr double ScoreScaleMax = 160;
inline constexpr double ScoreGridStep = 15;
// The shaded band of average scores.
inline constexpr double AverageBandLow = 85;
inline constexpr double AverageBandHigh = 115;

struct ChartRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// A grid line with its value and its position along the axis (y on the
// score scale, x on the difference scale).
struct ChartTick {
    double value = 0;
    double position = 0;
    std::string text;
};

struct ScoreMark {
    std::string label;     // "VC", "PR", "WM", "PS"
    double score = 0;      // as parsed
    std::string scoreText; // as the report writes it
    std::string lowerText; // percentage scoring lower, as the report writes it, with "%"
    bool abnormallyLow = false;
    double x = 0; // centre of the marker
    double y = 0;
};

struct DifferenceBar {
    std::string label;        // "VC \u2212 mean" or "VC \u2212 PR"
    double value = 0;         // in Index points, signed
    std::string valueText;    // as the report writes it
    std::string largerText;   // percentage obtaining larger, as the report writes it, with "%"
    double criticalSize = 0;  // in Index points: a difference beyond it either way is abnormal
    std::string criticalText; // as the chart's text alternative states it
    bool abnormal = false;
    double y = 0;     // middle of the row
    double zeroX = 0; // the bar runs from zeroX to endX
    double endX = 0;
    double criticalLowX = 0; // the critical size on either side of zero
    double criticalHighX = 0;
};

struct ProfileChartModel {
    std::string criterionLabel; // "5%"

    // The score panel.
    std::string scoreTitle;
    ChartRect scorePlot;
    std::vector<ChartTick> scoreTicks; // 40 to 160 every 15, y positions
    double bandTop = 0;                // y of 115 and of 85
    double bandBottom = 0;
    double cutOffScore = 0; // 100 + 15 x the criterion's one-tailed z
    std::string cutOffText; // "5% cut-off score (75.33)"
    double cutOffY = 0;
    std::array<ScoreMark, IndexCount> scores;

    // The difference panel: deviations from the case's mean (4 rows) or
    // pairwise differences (6 rows), in report order.
    std::string differenceTitle;
    std::string valueHeading;
    std::string largerHeading;
    ChartRect differencePlot;
    double differenceRange = 0;             // the axis runs from -range to +range
    std::vector<ChartTick> differenceTicks; // labelled grid lines, x positions
    std::vector<DifferenceBar> differences;

    // The legend's texts and the summary line.
    std::string normalLegend;
    std::string abnormalLegend;
    std::string criterionLegend;
    std::string bandLegend;
    std::string summary;
};

// The chart of a result computed with options; numbers use decimalSeparator
// as the report does.
ProfileChartModel buildProfileChart(const AnalysisResult& result, const AnalysisOptions& options,
                                    char decimalSeparator);

// The cut-off score of a criterion: 100 + 15 x its one-tailed z.
double cutOffScore(Criterion criterion);
// The critical sizes in Index points of a criterion: two-tailed z x the
// standard deviation of the difference x 15.
std::array<double, IndexCount> criticalDeviations(Criterion criterion);
std::array<double, PairCount> criticalPairDifferences(Criterion criterion);

// The y position of a score on the score panel, and the x position of a
// difference on a difference axis running from -range to +range.
double scoreY(double score);
double differenceX(double difference, double range);

} // namespace korvessa
