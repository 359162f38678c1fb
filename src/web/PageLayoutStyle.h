// The page's windows laid out by the core's layout: every control's place
// and size, and the fonts' sizes, as CSS rules (CSS pixels are 1/96 inch, as
// the layout's pixels are).
#pragma once

#include <string>

std::string pageLayoutStyle();
