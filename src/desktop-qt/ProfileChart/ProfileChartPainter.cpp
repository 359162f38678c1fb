/*
 * Turns a chart model into QPainter calls. The core's profileChartPrimitives lays the chart out as
 * a list of primitives, asking PainterMetrics for text sizes, and Draw then paints them one by one
 * with that same painter. renderProfileChart puts this on a bare device by opening a painter and
 * scaling the chart's logical pixels to the device. Measuring and drawing both change the
 * painter's state, so paintProfileChart brackets them with save and restore.
 */
#include "desktop-qt/ProfileChart/ProfileChartPainter.h"

#include "core/chart/ProfileChartDrawing.h"
#include "desktop-qt/platform/Fonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

using namespace korvessa;

namespace {

QString text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QColor colour(const ChartRgb& rgb, unsigned char alpha = 255) {
    QColor c = ChartColours::fromPalette(rgb);
    c.setAlpha(alpha);
    return c;
}

// The painter's font set to font, as the texts are drawn in it.
QFontMetricsF metricsIn(QPainter& painter, const ChartFont& font) {
    painter.setFont(sansSerifFont(font.pixels, font.bold));
    return QFontMetricsF(painter.font());
}

// The chart's fonts measured on the painter's device.
class PainterMetrics : public ChartTextMetrics {
public:
    explicit PainterMetrics(QPainter& painter) : m_painter(painter) {}
    double width(const std::string& s, const ChartFont& font) const override {
        return metricsIn(m_painter, font).horizontalAdvance(text(s));
    }
    double ascent(const ChartFont& font) const override {
        return metricsIn(m_painter, font).ascent();
    }
    double descent(const ChartFont& font) const override {
        return metricsIn(m_painter, font).descent();
    }
    double capHeight(const ChartFont& font) const override {
        return metricsIn(m_painter, font).capHeight();
    }

private:
    // Borrowed, so the painter must outlive this object. The const measuring methods still set its
    // font through this reference.
    QPainter& m_painter;
};

QPen pen(const ChartRgb& rgb, double width, bool dashed = false) {
    // A flat cap ends the stroke at its end points; a square one would lengthen lines and dashes
    // by half the pen's width at each end.
    QPen pen(colour(rgb), width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
    if (dashed)
        pen.setDashPattern({ChartDash, ChartDashGap});
    // Qt counts a dash pattern in pen widths, not pixels, so a wider pen stretches the dashes and
    // the gaps in proportion.
    return pen;
}

// Draws one primitive; each sets the painter's pen, brush and font it uses.
struct Draw {
    QPainter& painter;

    void operator()(const ChartFill& fill) const {
        // fillRect takes its colour directly and draws no outline, so neither pen nor brush needs
        // setting.
        painter.fillRect(QRectF(fill.left, fill.top, fill.width, fill.height),
                         colour(fill.colour, fill.alpha));
    }
    void operator()(const ChartLine& line) const {
        painter.setPen(pen(line.colour, line.width, line.dashed));
        painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    }
    void operator()(const ChartCircle& circle) const {
        painter.setPen(pen(circle.outline, circle.outlineWidth));
        painter.setBrush(colour(circle.fill));
        painter.drawEllipse(QPointF(circle.centre.x, circle.centre.y), circle.radius,
                            circle.radius);
        painter.setBrush(Qt::NoBrush);
    }
    void operator()(const ChartPolygon& polygon) const {
        painter.setPen(pen(polygon.outline, polygon.outlineWidth));
        painter.setBrush(colour(polygon.fill));
        QPolygonF points;
        for (const ChartPoint& point : polygon.points)
            points << QPointF(point.x, point.y);
        painter.drawPolygon(points);
        painter.setBrush(Qt::NoBrush);
    }
    void operator()(const ChartText& t) const {
        const QString s = text(t.text);
        // Measuring also sets the painter's font, which drawText below relies on; without this
        // call the text would come out in the font used last.
        const double width = metricsIn(painter, t.font).horizontalAdvance(s);
        painter.setPen(colour(t.colour));
        // t.x is the left edge, the middle or the right edge by alignment, while drawText wants
        // the left end of the baseline. A text 40 wide at x 100 starts at 100, 80 or 60.
        double x = t.x;
        if (t.align == ChartAlign::Centre)
            x -= width / 2;
        else if (t.align == ChartAlign::Right)
            x -= width;
        painter.drawText(QPointF(x, t.y), s);
    }
};

} // namespace

QSize profileChartSize() {
    return QSize(static_cast<int>(ChartLayout::Width), static_cast<int>(ChartLayout::Height));
}

void paintProfileChart(QPainter& painter, const ProfileChartModel& chart) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const PainterMetrics metrics(painter);
    // The list is complete before the first primitive is painted, so the fonts set while measuring
    // cannot disturb the drawing. List order is paint order: later primitives cover earlier ones.
    for (const ChartPrimitive& primitive : profileChartPrimitives(chart, metrics))
        std::visit(Draw{painter}, primitive);
    painter.restore();
}

bool renderProfileChart(QPaintDevice& device, const ProfileChartModel& chart) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The two factors are independent, so a device with other proportions than the chart's
    // stretches it. A device twice the chart's size in both directions scales by 2.
    painter.scale(device.width() / ChartLayout::Width, device.height() / ChartLayout::Height);
    paintProfileChart(painter, chart);
    return painter.end();
}
