// PrintSupport on Qt's printing and SVG libraries, linked in: what the
// program's module is made of, and what tests install.
#pragma once

#include "desktop-qt/platform/PrintSupport.h"

PrintSupport& qtPrintSupport();
