// Draws a profile chart model. One drawing for every device: the window, a
// PNG or SVG image and a PDF page all come from paintProfileChart.
#pragma once

#include "core/chart/ProfileChartModel.h"

#include <QColor>
#include <QSize>

class QPaintDevice;
class QPainter;

// The colours of the marks, from a palette that colour-blind readers tell
// apart; the two marker shapes (a circle, a larger diamond) tell them apart
// in grey too. The bars differ in lightness as well (grey about 214 and
// 158), so that a black-and-white printout shows an abnormal bar as darker;
// black lines and outlines stay clear on both.
namespace ChartColours {
inline const QColor NormalMarker{0x00, 0x72, 0xb2};   // blue
inline const QColor AbnormalMarker{0xd5, 0x5e, 0x00}; // vermilion
inline const QColor NormalBar{0xc6, 0xdb, 0xef};      // light blue
inline const QColor AbnormalBar{0xe6, 0x9f, 0x00};    // orange
inline const QColor Band{0xe6, 0xe6, 0xe6};
inline const QColor Grid{0xc8, 0xc8, 0xc8};
inline const QColor Guide{0x20, 0x20, 0x20}; // cut-off and critical sizes
inline const QColor Axis{0x40, 0x40, 0x40};
inline const QColor Text{0x00, 0x00, 0x00};
inline const QColor QuietText{0x50, 0x50, 0x50};
inline const QColor Background{0xff, 0xff, 0xff};
} // namespace ChartColours

// The chart's size in logical pixels.
QSize profileChartSize();

// Paints chart in the painter's coordinates, which must be the chart's
// logical pixels (0, 0 to profileChartSize()).
void paintProfileChart(QPainter& painter, const ProfileChartModel& chart);

// Paints chart over the whole of device, scaled to its size. False when no
// painter can be opened on the device.
bool renderProfileChart(QPaintDevice& device, const ProfileChartModel& chart);
