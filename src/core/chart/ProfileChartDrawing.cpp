/*
 * Turns a placed profile chart into a flat list of primitives, in which a later entry paints over
 * an earlier one. A Drawing gathers the list while the two panels and the legend are worked
 * through in turn, and the finished list is moved out at the end. Positions, flags and texts come
 * from the model and the fixed layout; the face's font metrics are asked where a text's size
 * decides a place. y grows downwards throughout, so subtracting from it moves a mark up.
 */
#include "core/chart/ProfileChartDrawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvessa {

namespace {

using namespace ChartFonts;

// The abnormal marker's diamond reaches further than the circle's radius, so
// that both cover about the same area.
constexpr double DiamondReach = 1.3;
// An item takes 24 + 6 + its text's width + 22 pixels, so a text 70 wide puts the next item 122
// further right.
constexpr double LegendSampleWidth = 24;
constexpr double LegendSampleHeight = 14;
constexpr double LegendItemGap = 22;
constexpr double LegendTextGap = 6;
// A label on a mark stands on a patch of the background, so that grid lines
// and the cut-off line do not run through it.
constexpr unsigned char LabelPatchAlpha = 210;
// Added left and right of the text; above and below, the patch ends at the font's ascent and
// descent.
constexpr double LabelPatchPadding = 2;

constexpr ChartFont Title{TitlePixels, true};
constexpr ChartFont Label{LabelPixels, true};
constexpr ChartFont Small{SmallPixels, false};

// Collects the primitives in drawing order.
class Drawing {
public:
    // The metrics are held by reference, so they must outlive the Drawing.
    explicit Drawing(const ChartTextMetrics& metrics) : m_metrics(metrics) {}

    // Moves the list out rather than copying it, so this has to be the last call on a Drawing.
    std::vector<ChartPrimitive> take() { return std::move(m_primitives); }
    const ChartTextMetrics& metrics() const { return m_metrics; }

    void fill(double left, double top, double width, double height, const ChartRgb& colour,
              unsigned char alpha = 255) {
        m_primitives.emplace_back(ChartFill{left, top, width, height, colour, alpha});
    }
    void line(double x1, double y1, double x2, double y2, const ChartRgb& colour, double width,
              bool dashed = false) {
        m_primitives.emplace_back(ChartLine{{x1, y1}, {x2, y2}, colour, width, dashed});
    }
    void marker(double x, double y, bool abnormal) {
        const double r = ChartLayout::MarkerRadius;
        if (abnormal) {
            // With a radius of 6 the diamond reaches 7.8 from its centre: its area is 2 x 7.8 x
            // 7.8, about 122, against about 113 for the circle.
            const double d = r * DiamondReach;
            m_primitives.emplace_back(ChartPolygon{{{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}},
                                                   ChartPalette::AbnormalMarker,
                                                   ChartPalette::Text,
                                                   1});
        } else {
            m_primitives.emplace_back(
                ChartCircle{{x, y}, r, ChartPalette::NormalMarker, ChartPalette::Text, 1});
        }
    }
    void text(double x, double y, const std::string& s, const ChartFont& font,
              const ChartRgb& colour, ChartAlign align) {
        m_primitives.emplace_back(ChartText{x, y, s, font, colour, align});
    }
    // As text, on a patch of the background.
    void label(double x, double y, const std::string& s, const ChartFont& font, ChartAlign align) {
        // The width has to be known before the patch can be placed: centred on x = 100, a text 30
        // wide starts at 85, and its patch runs from 83 to 117.
        const double width = m_metrics.width(s, font);
        const double left = align == ChartAlign::Centre  ? x - width / 2
                            : align == ChartAlign::Right ? x - width
                                                         : x;
        const double ascent = m_metrics.ascent(font);
        fill(left - LabelPatchPadding, y - ascent, width + 2 * LabelPatchPadding,
             ascent + m_metrics.descent(font), ChartPalette::Background, LabelPatchAlpha);
        // Added after its patch, which would otherwise veil the text.
        text(x, y, s, font, ChartPalette::Text, align);
    }
    // The baseline that centres the font's capitals on y.
    double baselineCentredOn(double y, const ChartFont& font) const {
        // Capitals rise from the baseline, so it lies half their height below y: for capitals 8
        // high centred on 100 it is 104.
        return y + m_metrics.capHeight(font) / 2;
    }

private:
    const ChartTextMetrics& m_metrics;
    std::vector<ChartPrimitive> m_primitives;
};

void drawScorePanel(Drawing& d, const ProfileChartModel& chart) {
    const ChartRect& plot = chart.scorePlot;
    d.text(ChartLayout::Margin, ChartLayout::TitleBaseline, chart.scoreTitle, Title,
           ChartPalette::Text, ChartAlign::Left);
    // The band is opaque, so it goes in before the grid lines; added later, it would hide those
    // that cross it.
    d.fill(plot.left, chart.bandTop, plot.width(), chart.bandBottom - chart.bandTop,
           ChartPalette::Band);
    for (const ChartTick& tick : chart.scoreTicks) {
        d.line(plot.left, tick.position, plot.right, tick.position, ChartPalette::Grid, 1);
        d.text(ChartLayout::ScoreTickLabelRight, d.baselineCentredOn(tick.position, Small),
               tick.text, Small, ChartPalette::QuietText, ChartAlign::Right);
    }
    // Comes after the grid and before the marks, so that a marker or a label's patch near the
    // cut-off lies over the dashes.
    d.line(plot.left, chart.cutOffY, plot.right, chart.cutOffY, ChartPalette::Guide, 1.5, true);
    d.text(ChartLayout::CutOffLabelLeft, d.baselineCentredOn(chart.cutOffY, Label),
           chart.criterionLabel, Label, ChartPalette::Text, ChartAlign::Left);
    for (const ScoreMark& mark : chart.scores) {
        d.marker(mark.x, mark.y, mark.abnormallyLow);
        // The diamond's reach serves for circles too, 6 x 1.3 + 5 = 12.8, so that the texts of
        // both kinds of marker keep the same distance.
        const double reach = ChartLayout::MarkerRadius * DiamondReach + ChartLayout::LabelGap;
        d.label(mark.x, mark.y - reach, mark.scoreText, Label, ChartAlign::Centre);
        // The percentage is bold for an abnormal score, and the same font must be measured and
        // drawn: its capital height is added to the baseline so that the top of the text, not its
        // foot, lies 12.8 below the marker's centre.
        const ChartFont lower{SmallPixels, mark.abnormallyLow};
        d.label(mark.x, mark.y + reach + d.metrics().capHeight(lower), mark.lowerText, lower,
                ChartAlign::Centre);
        d.text(mark.x, ChartLayout::AxisLabelBaseline, mark.label, Label, ChartPalette::Text,
               ChartAlign::Centre);
    }
}

void drawDifferencePanel(Drawing& d, const ProfileChartModel& chart) {
    const ChartRect& plot = chart.differencePlot;
    d.text(ChartLayout::DifferencePanelLeft, ChartLayout::TitleBaseline, chart.differenceTitle,
           Title, ChartPalette::Text, ChartAlign::Left);
    d.text(ChartLayout::ValueColumnRight, ChartLayout::ColumnHeadingBaseline, chart.valueHeading,
           Small, ChartPalette::QuietText, ChartAlign::Right);
    d.text(ChartLayout::PercentColumnRight, ChartLayout::ColumnHeadingBaseline, chart.largerHeading,
           Small, ChartPalette::QuietText, ChartAlign::Right);
    for (const ChartTick& tick : chart.differenceTicks) {
        // An exact comparison works because the tick values are whole numbers, stepped from -range
        // by a divisor of it, such as -30, -15, 0, 15, 30.
        const bool zero = tick.value == 0;
        d.line(tick.position, plot.top, tick.position, plot.bottom,
               zero ? ChartPalette::Axis : ChartPalette::Grid, zero ? 1.5 : 1);
        d.text(tick.position, ChartLayout::AxisLabelBaseline, tick.text, Small,
               ChartPalette::QuietText, ChartAlign::Centre);
    }
    for (const DifferenceBar& bar : chart.differences) {
        const double half = ChartLayout::BarThickness / 2;
        // A negative difference ends left of zero, so the smaller x is the left edge and the width
        // is taken without its sign: a bar from 620 to 555 has its left at 555 and a width of 65.
        d.fill(std::min(bar.zeroX, bar.endX), bar.y - half, std::fabs(bar.endX - bar.zeroX),
               2 * half, bar.abnormal ? ChartPalette::AbnormalBar : ChartPalette::NormalBar);
        const double reach = ChartLayout::CriticalMarkReach;
        // Drawn over the bar and reaching 13 either way against the bar's 7, so that a critical
        // size still shows when a long bar runs past it.
        for (double x : {bar.criticalLowX, bar.criticalHighX})
            d.line(x, bar.y - reach, x, bar.y + reach, ChartPalette::Guide, 1.5, true);
        // Comes after the bar and the dashed marks, so that the marker stays whole where they
        // meet.
        d.marker(bar.endX, bar.y, bar.abnormal);
        const double baseline = d.baselineCentredOn(bar.y, Label);
        d.text(ChartLayout::RowLabelRight, baseline, bar.label, Label, ChartPalette::Text,
               ChartAlign::Right);
        // Both columns of an abnormal row are bold, so the row stands out without its colour too.
        const ChartFont value{LabelPixels, bar.abnormal};
        d.text(ChartLayout::ValueColumnRight, baseline, bar.valueText, value, ChartPalette::Text,
               ChartAlign::Right);
        d.text(ChartLayout::PercentColumnRight, baseline, bar.largerText, value, ChartPalette::Text,
               ChartAlign::Right);
    }
}

// One legend item: its sample, drawn by drawSample in a box at x, then its
// text. Returns where the next item begins.
template <typename Sample>
double legendItem(Drawing& d, double x, const std::string& label, Sample drawSample) {
    const double middle = ChartLayout::LegendMiddle;
    drawSample(x, middle - LegendSampleHeight / 2, LegendSampleWidth, LegendSampleHeight);
    const double textLeft = x + LegendSampleWidth + LegendTextGap;
    d.text(textLeft, d.baselineCentredOn(middle, Small), label, Small, ChartPalette::Text,
           ChartAlign::Left);
    return textLeft + d.metrics().width(label, Small) + LegendItemGap;
}

void drawLegend(Drawing& d, const ProfileChartModel& chart) {
    // A short bar ending in its marker, as a difference is drawn; the marker
    // alone stands for a score.
    const auto markSample = [&d](bool abnormal) {
        // abnormal is captured by value because it is markSample's parameter, gone by the time the
        // returned function runs; d lives on in the caller.
        return [&d, abnormal](double x, double y, double w, double h) {
            // The bar stops at 24 - 7.8 = 16.2, so that the diamond's tip ends on the box's right
            // edge and keeps clear of the text. The circle uses the same end, which gives both
            // samples equal bars.
            const double end = x + w - ChartLayout::MarkerRadius * DiamondReach;
            d.fill(x, y, end - x, h,
                   abnormal ? ChartPalette::AbnormalBar : ChartPalette::NormalBar);
            d.marker(end, y + h / 2, abnormal);
        };
    };
    // Each item starts where the one before it ended, so the order of these calls is the order on
    // the line. Nothing wraps, so longer legend texts have to be checked against the chart's
    // width.
    double x = ChartLayout::Margin;
    x = legendItem(d, x, chart.normalLegend, markSample(false));
    x = legendItem(d, x, chart.abnormalLegend, markSample(true));
    x = legendItem(d, x, chart.criterionLegend, [&d](double left, double y, double w, double h) {
        d.line(left, y + h / 2, left + w, y + h / 2, ChartPalette::Guide, 1.5, true);
    });
    legendItem(d, x, chart.bandLegend, [&d](double left, double y, double w, double h) {
        d.fill(left, y, w, h, ChartPalette::Band);
    });
}

} // namespace

std::vector<ChartPrimitive> profileChartPrimitives(const ProfileChartModel& chart,
                                                   const ChartTextMetrics& metrics) {
    Drawing d(metrics);
    // Opaque and as large as the canvas, so it must come first: it would cover whatever was added
    // before it.
    d.fill(0, 0, ChartLayout::Width, ChartLayout::Height, ChartPalette::Background);
    drawScorePanel(d, chart);
    drawDifferencePanel(d, chart);
    drawLegend(d, chart);
    d.text(ChartLayout::Margin, ChartLayout::SummaryBaseline, chart.summary,
           ChartFont{LabelPixels, false}, ChartPalette::Text, ChartAlign::Left);
    return d.take();
}

} // namespace korvessa
