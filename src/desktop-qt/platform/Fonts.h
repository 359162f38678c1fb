// The two faces of the windows, sized in pixels: a sans-serif face wherever
// the windows were laid out in the Windows "System" or "MS Sans Serif" font,
// and Courier New, or its metric twin Liberation Mono where Courier New
// itself is missing.
#pragma once

#include <QFont>

inline constexpr const char* SansSerifFamily = "Liberation Sans";
inline constexpr const char* CourierNewFamily = "Courier New";
inline constexpr const char* CourierNewTwinFamily = "Liberation Mono";

// The sans-serif face; fontconfig offers another sans-serif face where
// Liberation Sans is missing.
QFont sansSerifFont(int pixels, bool bold = false);
// Courier New where it is installed, else Liberation Mono, the face
// fontconfig's aliases put in its place; where neither is, whatever
// fontconfig offers for Courier New.
QFont courierNewFont(int pixels);
