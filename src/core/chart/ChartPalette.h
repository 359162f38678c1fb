// The profile chart's colours, the same in every face: from a palette that
// colour-blind readers tell apart; the two marker shapes (a circle, a larger
// diamond) tell them apart in grey too. The bars differ in lightness as well
// (grey about 214 and 158), so that a black-and-white printout shows an
// abnormal bar as darker; black lines and outlines stay clear on both.
#pragma once

namespace korvessa {

struct ChartRgb {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

namespace ChartPalette {
inline constexpr ChartRgb NormalMarker{0x00, 0x72, 0xb2};   // blue
inline constexpr ChartRgb AbnormalMarker{0xd5, 0x5e, 0x00}; // vermilion
inline constexpr ChartRgb NormalBar{0xc6, 0xdb, 0xef};      // light blue
inline constexpr ChartRgb AbnormalBar{0xe6, 0x9f, 0x00};    // orange
inline constexpr ChartRgb Band{0xe6, 0xe6, 0xe6};
inline constexpr ChartRgb Grid{0xc8, 0xc8, 0xc8};
inline constexpr ChartRgb Guide{0x20, 0x20, 0x20}; // cut-off and critical sizes
inline constexpr ChartRgb Axis{0x40, 0x40, 0x40};
inline constexpr ChartRgb Text{0x00, 0x00, 0x00};
inline constexpr ChartRgb QuietText{0x50, 0x50, 0x50};
inline constexpr ChartRgb Background{0xff, 0xff, 0xff};
} // namespace ChartPalette

} // namespace korvessa
