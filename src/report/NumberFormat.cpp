#include "report/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int FirstRoundingDigits = 18;
constexpr int LongDoubleSignificandBits = 64;
// Slightly above log10(2), so that multiplying by it over-estimates for positive exponents.
constexpr double Log10Of2Above = 0.30103;

// Adds one unit in the last place to a string of decimal digits; returns
// true when the carry ran out of the front (the digits all became '0').
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// Cuts the digits to `count` significant digits, halves away from zero.
void RoundSignificantInPlace(DecimalDigits& number, int count) {
    if (count < 1)
        count = 1;
    if (static_cast<int>(number.digits.size()) <= count)
        return;
    const bool up = number.digits[static_cast<std::size_t>(count)] >= '5';
    number.digits.resize(static_cast<std::size_t>(count));
    if (up && IncrementDigits(number.digits)) {
        number.digits.insert(number.digits.begin(), '1');
        number.digits.pop_back();
        ++number.exponent;
    }
    number.digits.resize(number.digits.find_last_not_of('0') + 1);
}

// How many significant digits the exact decimal expansion of a finite,
// positive long double can have at most: from the leading digit (estimated
// from above) down to the last binary place in use, which, below the units,
// is also the last decimal place (2^-k has exactly k decimals).
int ExactDigitCount(long double magnitude) {
    int binaryExponent = 0;
    const long double fraction = std::frexp(magnitude, &binaryExponent);
    auto significand =
        static_cast<unsigned long long>(std::ldexp(fraction, LongDoubleSignificandBits));
    int lowestBit = binaryExponent - LongDoubleSignificandBits;
    while (significand != 0 && (significand & 1u) == 0) {
        significand >>= 1;
        ++lowestBit;
    }
    const int leadingPlaceAbove = static_cast<int>(std::floor(binaryExponent * Log10Of2Above)) + 2;
    const int lastPlace = std::min(lowestBit, 0);
    return leadingPlaceAbove - lastPlace + 1;
}

// The exact decimal expansion of a finite, positive value: the C library
// writes every digit exactly when asked for at least as many as exist.
DecimalDigits ExactDigits(long double magnitude) {
    const int count = ExactDigitCount(magnitude);
    std::string text(static_cast<std::size_t>(count) + 16, '\0');
    const int length = std::snprintf(text.data(), text.size(), "%.*Le", count - 1, magnitude);
    text.resize(static_cast<std::size_t>(length));

    DecimalDigits number;
    const std::size_t e = text.find('e');
    number.digits.reserve(e);
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            number.digits.push_back(text[i]);
    number.exponent = std::atoi(text.c_str() + e + 1);
    const std::size_t last = number.digits.find_last_not_of('0');
    number.digits.resize(last + 1);
    return number;
}

std::string PadLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string NonFiniteText(long double value) {
    if (std::isnan(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

// The value times 10^decimals, rounded to a whole number (halves away from
// zero), as a string of digits without leading zeros ("0" for zero).
std::string ScaledWholeDigits(const DecimalDigits& number, int decimals) {
    if (number.digits.empty())
        return "0";
    // Number of leading digits that lie at or above the last decimal kept.
    const int keep = number.exponent + decimals + 1;
    const int available = static_cast<int>(number.digits.size());
    if (keep >= available)
        return number.digits + std::string(static_cast<std::size_t>(keep - available), '0');
    if (keep < 0)
        return "0";
    std::string whole = number.digits.substr(0, static_cast<std::size_t>(keep));
    if (number.digits[static_cast<std::size_t>(keep)] >= '5' && IncrementDigits(whole))
        whole.insert(whole.begin(), '1');
    return whole.empty() ? "0" : whole;
}

} // namespace

DecimalDigits RoundedDigits(long double value, int significant) {
    DecimalDigits number;
    if (value == 0 || !std::isfinite(value))
        return number;
    number = ExactDigits(std::fabs(value));
    number.negative = value < 0;
    RoundSignificantInPlace(number, FirstRoundingDigits);
    if (significant < FirstRoundingDigits)
        RoundSignificantInPlace(number, significant);
    return number;
}

std::string FormatFixed(long double value, int width, int decimals, char decimalSeparator) {
    if (!std::isfinite(value))
        return PadLeft(NonFiniteText(value), width);
    decimals = std::max(decimals, 0);
    std::string whole = ScaledWholeDigits(RoundedDigits(value, FirstRoundingDigits), decimals);
    const bool isZero = whole.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(whole.size()) <= decimals)
        whole.insert(0, static_cast<std::size_t>(decimals) + 1 - whole.size(), '0');

    std::string text;
    if (value < 0 && !isZero)
        text.push_back('-');
    const std::size_t integerLength = whole.size() - static_cast<std::size_t>(decimals);
    text.append(whole, 0, integerLength);
    if (decimals > 0) {
        text.push_back(decimalSeparator);
        text.append(whole, integerLength, std::string::npos);
    }
    return PadLeft(std::move(text), width);
}

std::string FormatInt(int value, int width) {
    return PadLeft(std::to_string(value), width);
}
