#include "desktop-qt/ProfileChart/ProfileChartPainter.h"

#include "desktop-qt/platform/Fonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

constexpr int TitlePixels = 13;
constexpr int LabelPixels = 12;
constexpr int SmallPixels = 11;
// The abnormal marker's diamond reaches further than the circle's radius, so
// that both cover about the same area.
constexpr double DiamondReach = 1.3;
constexpr double LegendSampleWidth = 24;
constexpr double LegendItemGap = 22;
constexpr double LegendTextGap = 6;
constexpr int LabelPatchAlpha = 210;
constexpr double LabelPatchPadding = 2;

QString text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

enum class Align { Left, Centre, Right };

// Draws s with its baseline at y, its left edge, middle or right edge at x.
void drawText(QPainter& painter, double x, double y, const QString& s, Align align) {
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(s);
    if (align == Align::Centre)
        x -= width / 2;
    else if (align == Align::Right)
        x -= width;
    painter.drawText(QPointF(x, y), s);
}

// Draws s as drawText does on a patch of the background, so that grid lines
// and the cut-off line do not run through it.
void drawLabel(QPainter& painter, double x, double y, const QString& s, Align align) {
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(s);
    const double left = align == Align::Centre  ? x - width / 2
                        : align == Align::Right ? x - width
                                                : x;
    QColor patch = ChartColours::Background;
    patch.setAlpha(LabelPatchAlpha);
    painter.fillRect(QRectF(left - LabelPatchPadding, y - metrics.ascent(),
                            width + 2 * LabelPatchPadding, metrics.ascent() + metrics.descent()),
                     patch);
    drawText(painter, x, y, s, align);
}

// The baseline that centres the font's capitals on y.
double baselineCentredOn(const QPainter& painter, double y) {
    return y + QFontMetricsF(painter.font()).capHeight() / 2;
}

void setFont(QPainter& painter, int pixels, bool bold, const QColor& colour) {
    painter.setFont(sansSerifFont(pixels, bold));
    painter.setPen(colour);
}

QPen linePen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style, Qt::FlatCap);
    if (style == Qt::DashLine)
        pen.setDashPattern({4, 3});
    return pen;
}

void drawMarker(QPainter& painter, QPointF centre, bool abnormal) {
    const double r = ChartLayout::MarkerRadius;
    painter.setPen(linePen(ChartColours::Text, 1));
    if (abnormal) {
        const double d = r * DiamondReach;
        painter.setBrush(ChartColours::AbnormalMarker);
        painter.drawPolygon(QPolygonF({centre + QPointF(0, -d), centre + QPointF(d, 0),
                                       centre + QPointF(0, d), centre + QPointF(-d, 0)}));
    } else {
        painter.setBrush(ChartColours::NormalMarker);
        painter.drawEllipse(centre, r, r);
    }
    painter.setBrush(Qt::NoBrush);
}

void drawHorizontalDash(QPainter& painter, double left, double right, double y) {
    painter.setPen(linePen(ChartColours::Guide, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
}

void drawScorePanel(QPainter& painter, const ProfileChartModel& chart) {
    const ChartRect& plot = chart.scorePlot;
    setFont(painter, TitlePixels, true, ChartColours::Text);
    drawText(painter, ChartLayout::Margin, ChartLayout::TitleBaseline, text(chart.scoreTitle),
             Align::Left);

    painter.fillRect(
        QRectF(plot.left, chart.bandTop, plot.width(), chart.bandBottom - chart.bandTop),
        ChartColours::Band);
    setFont(painter, SmallPixels, false, ChartColours::QuietText);
    for (const ChartTick& tick : chart.scoreTicks) {
        painter.setPen(linePen(ChartColours::Grid, 1));
        painter.drawLine(QPointF(plot.left, tick.position), QPointF(plot.right, tick.position));
        painter.setPen(ChartColours::QuietText);
        drawText(painter, ChartLayout::ScoreTickLabelRight,
                 baselineCentredOn(painter, tick.position), text(tick.text), Align::Right);
    }

    drawHorizontalDash(painter, plot.left, plot.right, chart.cutOffY);
    setFont(painter, LabelPixels, true, ChartColours::Text);
    drawText(painter, ChartLayout::CutOffLabelLeft, baselineCentredOn(painter, chart.cutOffY),
             text(chart.criterionLabel), Align::Left);

    for (const ScoreMark& mark : chart.scores) {
        drawMarker(painter, QPointF(mark.x, mark.y), mark.abnormallyLow);
        const double reach = ChartLayout::MarkerRadius * DiamondReach + ChartLayout::LabelGap;
        setFont(painter, LabelPixels, true, ChartColours::Text);
        drawLabel(painter, mark.x, mark.y - reach, text(mark.scoreText), Align::Centre);
        setFont(painter, SmallPixels, mark.abnormallyLow, ChartColours::Text);
        const double below = mark.y + reach + QFontMetricsF(painter.font()).capHeight();
        drawLabel(painter, mark.x, below, text(mark.lowerText), Align::Centre);
        setFont(painter, LabelPixels, true, ChartColours::Text);
        drawText(painter, mark.x, ChartLayout::AxisLabelBaseline, text(mark.label), Align::Centre);
    }
}

void drawDifferenceRow(QPainter& painter, const DifferenceBar& bar) {
    const double half = ChartLayout::BarThickness / 2;
    const double left = std::min(bar.zeroX, bar.endX);
    painter.fillRect(QRectF(left, bar.y - half, std::fabs(bar.endX - bar.zeroX), 2 * half),
                     bar.abnormal ? ChartColours::AbnormalBar : ChartColours::NormalBar);

    painter.setPen(linePen(ChartColours::Guide, 1.5, Qt::DashLine));
    const double reach = ChartLayout::CriticalMarkReach;
    for (double x : {bar.criticalLowX, bar.criticalHighX})
        painter.drawLine(QPointF(x, bar.y - reach), QPointF(x, bar.y + reach));

    drawMarker(painter, QPointF(bar.endX, bar.y), bar.abnormal);

    setFont(painter, LabelPixels, true, ChartColours::Text);
    const double baseline = baselineCentredOn(painter, bar.y);
    drawText(painter, ChartLayout::RowLabelRight, baseline, text(bar.label), Align::Right);
    setFont(painter, LabelPixels, bar.abnormal, ChartColours::Text);
    drawText(painter, ChartLayout::ValueColumnRight, baseline, text(bar.valueText), Align::Right);
    drawText(painter, ChartLayout::PercentColumnRight, baseline, text(bar.largerText),
             Align::Right);
}

void drawDifferencePanel(QPainter& painter, const ProfileChartModel& chart) {
    const ChartRect& plot = chart.differencePlot;
    setFont(painter, TitlePixels, true, ChartColours::Text);
    drawText(painter, ChartLayout::DifferencePanelLeft, ChartLayout::TitleBaseline,
             text(chart.differenceTitle), Align::Left);
    setFont(painter, SmallPixels, false, ChartColours::QuietText);
    drawText(painter, ChartLayout::ValueColumnRight, ChartLayout::ColumnHeadingBaseline,
             text(chart.valueHeading), Align::Right);
    drawText(painter, ChartLayout::PercentColumnRight, ChartLayout::ColumnHeadingBaseline,
             text(chart.largerHeading), Align::Right);

    for (const ChartTick& tick : chart.differenceTicks) {
        const bool zero = tick.value == 0;
        painter.setPen(zero ? linePen(ChartColours::Axis, 1.5) : linePen(ChartColours::Grid, 1));
        painter.drawLine(QPointF(tick.position, plot.top), QPointF(tick.position, plot.bottom));
        painter.setPen(ChartColours::QuietText);
        drawText(painter, tick.position, ChartLayout::AxisLabelBaseline, text(tick.text),
                 Align::Centre);
    }
    for (const DifferenceBar& bar : chart.differences)
        drawDifferenceRow(painter, bar);
}

// One legend item: a sample drawn by drawSample in a box at x, then its
// text. Returns where the next item begins.
template <typename Sample>
double drawLegendItem(QPainter& painter, double x, const std::string& label, Sample drawSample) {
    const double middle = ChartLayout::LegendMiddle;
    drawSample(QRectF(x, middle - 7, LegendSampleWidth, 14));
    setFont(painter, SmallPixels, false, ChartColours::Text);
    const double textLeft = x + LegendSampleWidth + LegendTextGap;
    drawText(painter, textLeft, baselineCentredOn(painter, middle), text(label), Align::Left);
    return textLeft + QFontMetricsF(painter.font()).horizontalAdvance(text(label)) + LegendItemGap;
}

// A short bar ending in its marker, as a difference is drawn; the marker
// alone stands for a score.
void drawMarkSample(QPainter& painter, QRectF box, bool abnormal) {
    const double end = box.right() - ChartLayout::MarkerRadius * DiamondReach;
    painter.fillRect(QRectF(box.left(), box.top(), end - box.left(), box.height()),
                     abnormal ? ChartColours::AbnormalBar : ChartColours::NormalBar);
    drawMarker(painter, QPointF(end, box.center().y()), abnormal);
}

void drawLegend(QPainter& painter, const ProfileChartModel& chart) {
    double x = ChartLayout::Margin;
    x = drawLegendItem(painter, x, chart.normalLegend,
                       [&](QRectF box) { drawMarkSample(painter, box, false); });
    x = drawLegendItem(painter, x, chart.abnormalLegend,
                       [&](QRectF box) { drawMarkSample(painter, box, true); });
    x = drawLegendItem(painter, x, chart.criterionLegend, [&](QRectF box) {
        drawHorizontalDash(painter, box.left(), box.right(), box.center().y());
    });
    drawLegendItem(painter, x, chart.bandLegend,
                   [&](QRectF box) { painter.fillRect(box, ChartColours::Band); });
}

} // namespace

QSize profileChartSize() {
    return QSize(static_cast<int>(ChartLayout::Width), static_cast<int>(ChartLayout::Height));
}

void paintProfileChart(QPainter& painter, const ProfileChartModel& chart) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, ChartLayout::Width, ChartLayout::Height),
                     ChartColours::Background);
    drawScorePanel(painter, chart);
    drawDifferencePanel(painter, chart);
    drawLegend(painter, chart);
    setFont(painter, LabelPixels, false, ChartColours::Text);
    drawText(painter, ChartLayout::Margin, ChartLayout::SummaryBaseline, text(chart.summary),
             Align::Left);
    painter.restore();
}

bool renderProfileChart(QPaintDevice& device, const ProfileChartModel& chart) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.width() / ChartLayout::Width, device.height() / ChartLayout::Height);
    paintProfileChart(painter, chart);
    return painter.end();
}
