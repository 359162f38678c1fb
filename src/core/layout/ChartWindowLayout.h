// The profile chart window's layout around the chart (pixels at 96 per inch)
// and its texts, the same in every desktop face.
#pragma once

namespace korvessa {

namespace ChartWindowLayout {

inline constexpr int Gap = 12;
inline constexpr int ButtonWidth = 120;
inline constexpr int ButtonHeight = 32;
inline constexpr int ButtonGap = 10;
inline constexpr int ButtonFontPixels = 13;
inline constexpr int WindowFontPixels = 11;

inline constexpr const char* CaptionPrefix = "Profile chart: ";
inline constexpr const char* SaveImageCaption = "Save Image...";
inline constexpr const char* CloseCaption = "Close";
inline constexpr const char* ImageTitle = "Korvessa profile chart";
inline constexpr const char* FirstImageName = "profile-chart.png";
inline constexpr const char* NotDrawnText = "The chart could not be drawn";

} // namespace ChartWindowLayout

} // namespace korvessa
