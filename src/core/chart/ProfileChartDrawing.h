// The profile chart as drawing primitives: lines, filled rectangles, the
// markers' shapes and texts, in the order they are drawn, in the chart's
// logical pixels. Every face paints this one list with its own toolkit, so
// that the chart is the same drawing everywhere. Nothing here draws: where
// a text's size decides a place (a label's background patch, the legend's
// next item), the face measures its own fonts through ChartTextMetrics.
#pragma once

#include "core/chart/ChartPalette.h"
#include "core/chart/ProfileChartModel.h"

#include <string>
#include <variant>
#include <vector>

namespace korvessa {

// The chart's texts are all in one sans-serif family; a font is its size in
// pixels and its weight.
struct ChartFont {
    int pixels = 0;
    bool bold = false;
};

namespace ChartFonts {
inline constexpr int TitlePixels = 13;
inline constexpr int LabelPixels = 12;
inline constexpr int SmallPixels = 11;
} // namespace ChartFonts

// A dashed line's pattern, in multiples of its width: a dash, then a gap.
inline constexpr double ChartDash = 4;
inline constexpr double ChartDashGap = 3;

// The sizes of a face's fonts, in logical pixels.
class ChartTextMetrics {
public:
    virtual ~ChartTextMetrics() = default;
    // How far text (UTF-8) advances.
    virtual double width(const std::string& text, const ChartFont& font) const = 0;
    virtual double ascent(const ChartFont& font) const = 0;
    virtual double descent(const ChartFont& font) const = 0;
    // The height of the capital letters above the baseline.
    virtual double capHeight(const ChartFont& font) const = 0;
};

struct ChartPoint {
    double x = 0;
    double y = 0;
};

// A straight line, solid or dashed.
struct ChartLine {
    ChartPoint from;
    ChartPoint to;
    ChartRgb colour{};
    double width = 1;
    bool dashed = false;
};

// A filled rectangle; alpha 255 is opaque.
struct ChartFill {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    ChartRgb colour{};
    unsigned char alpha = 255;
};

// A circle filled and outlined.
struct ChartCircle {
    ChartPoint centre;
    double radius = 0;
    ChartRgb fill{};
    ChartRgb outline{};
    double outlineWidth = 1;
};

// A polygon filled and outlined.
struct ChartPolygon {
    std::vector<ChartPoint> points;
    ChartRgb fill{};
    ChartRgb outline{};
    double outlineWidth = 1;
};

enum class ChartAlign { Left, Centre, Right };

// A line of text with its baseline at y and its left edge, its middle or
// its right edge at x.
struct ChartText {
    double x = 0;
    double y = 0;
    std::string text;
    ChartFont font;
    ChartRgb colour{};
    ChartAlign align = ChartAlign::Left;
};

using ChartPrimitive = std::variant<ChartFill, ChartLine, ChartCircle, ChartPolygon, ChartText>;

// The primitives that draw chart on a surface of ChartLayout::Width x
// ChartLayout::Height logical pixels, the first drawn first; the face scales
// them to its surface.
std::vector<ChartPrimitive> profileChartPrimitives(const ProfileChartModel& chart,
                                                   const ChartTextMetrics& metrics);

} // namespace korvessa
