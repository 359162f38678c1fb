// How the report writes numbers: rounded first to 18 significant digits,
// then to the decimals asked for, halves away from zero; no minus sign on a
// value that rounds to zero; the given decimal separator; no grouping.
#pragma once

#include <string>

// Like printf's %W.Df with the rules above.
std::string FormatFixed(long double value, int width, int decimals, char decimalSeparator);
// Like printf's %2d (and %Wd generally).
std::string FormatInt(int value, int width);
