// The page's windows laid out by the core's layout: every control's place
// and size where the browser's window is wide enough for them, and the
// fonts' sizes, as CSS rules (CSS pixels are 1/96 inch, as the layout's
// pixels are).
#pragma once

#include <string>

std::string pageLayoutStyle();

// The media query of windows too narrow for the design's layout, where the
// page's own styles lay the windows out in one column instead.
std::string pageNarrowLayoutQuery();
