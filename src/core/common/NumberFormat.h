// How the report writes numbers: rounded first to 18 significant digits,
// then to the decimals asked for, halves away from zero; no minus sign on a
// value that rounds to zero; the given decimal separator; no grouping.
#pragma once

#include "core/extended/Extended.h"

#include <string>

namespace korvessa {

// Like printf's %W.Df with the rules above.
std::string FormatFixed(Extended value, int width, int decimals, char decimalSeparator);
// FormatFixed's text appended to out, building no string of its own.
void AppendFixed(std::string& out, Extended value, int width, int decimals, char decimalSeparator);
// FormatFixed's text written at to when it fits before end: returns the end
// of what was written, or nullptr (nothing written) when it does not fit.
char* WriteFixed(char* to, char* end, Extended value, int width, int decimals,
                 char decimalSeparator);
// Like printf's %2d (and %Wd generally).
std::string FormatInt(int value, int width);
void AppendInt(std::string& out, int value, int width);
// FormatInt's text at to, as WriteFixed writes it.
char* WriteInt(char* to, char* end, int value, int width);

// A value's significant decimal digits: value = 0.d1d2d3... x 10^(exponent+1)
// with the sign in front, i.e. the first digit stands for 10^exponent.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;   // power of ten of the first digit
};

// The digits of a finite value, taken from its exact decimal expansion,
// rounded first to 18 significant digits and then to `significant` digits
// (when fewer), halves away from zero each time. Zero and non-finite values
// give no digits.
DecimalDigits RoundedDigits(Extended value, int significant);

} // namespace korvessa
