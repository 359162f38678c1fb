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
inline QColor fromPalette(const korvessa::ChartRgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}
inline const QColor NormalMarker = fromPalette(korvessa::ChartPalette::NormalMarker);
inline const QColor AbnormalMarker = fromPalette(korvessa::ChartPalette::AbnormalMarker);
inline const QColor NormalBar = fromPalette(korvessa::ChartPalette::NormalBar);
inline const QColor AbnormalBar = fromPalette(korvessa::ChartPalette::AbnormalBar);
inline const QColor Band = fromPalette(korvessa::ChartPalette::Band);
inline const QColor Grid = fromPalette(korvessa::ChartPalette::Grid);
inline const QColor Guide = fromPalette(korvessa::ChartPalette::Guide);
inline const QColor Axis = fromPalette(korvessa::ChartPalette::Axis);
inline const QColor Text = fromPalette(korvessa::ChartPalette::Text);
inline const QColor QuietText = fromPalette(korvessa::ChartPalette::QuietText);
inline const QColor Background = fromPalette(korvessa::ChartPalette::Background);
} // namespace ChartColours

// The chart's size in logical pixels.
QSize profileChartSize();

// Paints chart in the painter's coordinates, which must be the chart's
// logical pixels (0, 0 to profileChartSize()).
void paintProfileChart(QPainter& painter, const korvessa::ProfileChartModel& chart);

// Paints chart over the whole of device, scaled to its size. False when no
// painter can be opened on the device.
bool renderProfileChart(QPaintDevice& device, const korvessa::ProfileChartModel& chart);
