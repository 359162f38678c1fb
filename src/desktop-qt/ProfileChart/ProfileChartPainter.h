// Draws a profile chart model: the core's drawing primitives
// (core/chart/ProfileChartDrawing.h) painted with QPainter. One drawing for
// every device: the window, a PNG or SVG image and a PDF page all come from
// paintProfileChart.
#pragma once

#include "core/chart/ChartPalette.h"
#include "core/chart/ProfileChartModel.h"

#include <QColor>
#include <QSize>

class QPaintDevice;
class QPainter;

// The colours of the marks (core/chart/ChartPalette.h).
namespace ChartColours {
inline QColor fromPalette(const ChartRgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}
inline const QColor NormalMarker = fromPalette(ChartPalette::NormalMarker);
inline const QColor AbnormalMarker = fromPalette(ChartPalette::AbnormalMarker);
inline const QColor NormalBar = fromPalette(ChartPalette::NormalBar);
inline const QColor AbnormalBar = fromPalette(ChartPalette::AbnormalBar);
inline const QColor Band = fromPalette(ChartPalette::Band);
inline const QColor Grid = fromPalette(ChartPalette::Grid);
inline const QColor Guide = fromPalette(ChartPalette::Guide);
inline const QColor Axis = fromPalette(ChartPalette::Axis);
inline const QColor Text = fromPalette(ChartPalette::Text);
inline const QColor QuietText = fromPalette(ChartPalette::QuietText);
inline const QColor Background = fromPalette(ChartPalette::Background);
} // namespace ChartColours

// The chart's size in logical pixels.
QSize profileChartSize();

// Paints chart in the painter's coordinates, which must be the chart's
// logical pixels (0, 0 to profileChartSize()).
void paintProfileChart(QPainter& painter, const ProfileChartModel& chart);

// Paints chart over the whole of device, scaled to its size. False when no
// painter can be opened on the device.
bool renderProfileChart(QPaintDevice& device, const ProfileChartModel& chart);
