// The two faces of the windows, sized in pixels: a sans-serif face wherever
// the windows were laid out in the Windows "System" or "MS Sans Serif" font,
// and Courier New, which fontconfig resolves to its metric twin Liberation
// Mono where Courier New itself is missing.
#pragma once

#include <QFont>

inline constexpr const char* SansSerifFamily = "Liberation Sans";
inline constexpr const char* CourierNewFamily = "Courier New";

// The sans-serif face; fontconfig offers another sans-serif face where
// Liberation Sans is missing.
QFont sansSerifFont(int pixels, bool bold = false);
QFont courierNewFont(int pixels);
