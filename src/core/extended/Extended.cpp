#include "core/extended/Extended.h"

#include "core/extended/DecimalExpansion.h"

#include <cstdio>

namespace korvessa {

namespace {

// Rounds a string of decimal digits to `count` digits, to nearest with ties
// to even; returns true when the carry ran out of the front (the digits then
// read 1000...).
bool RoundDigits(std::string& digits, std::size_t count) {
    if (digits.size() <= count)
        return false;
    const char next = digits[count];
    const bool beyondHalf = digits.find_first_not_of('0', count + 1) != std::string::npos;
    const bool odd = count > 0 && (digits[count - 1] - '0') % 2 != 0;
    digits.resize(count);
    if (next < '5' || (next == '5' && !beyondHalf && !odd))
        return false;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return false;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    return true;
}

} // namespace

std::string ExactScientific(SoftExtended magnitude, int precision) {
    // significand * 2^power, the significand's top bit set (a subnormal's
    // exponent field 0 means that of the smallest normal number, 1).
    std::uint64_t significand = magnitude.significand();
    const int field = magnitude.biasedExponent();
    const int shift = field == 0 ? __builtin_clzll(significand) : 0;
    significand <<= shift;
    const int power = (field == 0 ? 1 - shift : field) - SoftExtended::ExponentBias - 63;
    DecimalExpansion expansion = ExactDecimal(significand, power);
    std::string& digits = expansion.digits;
    int exponent = static_cast<int>(digits.size()) - 1 + expansion.tenPower;
    const auto count = static_cast<std::size_t>(precision) + 1;
    if (RoundDigits(digits, count))
        ++exponent;
    digits.resize(count, '0');

    std::string text(1, digits[0]);
    if (precision > 0) {
        text += '.';
        text.append(digits, 1, std::string::npos);
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return text + exponentText;
}

std::string ExtendedScientific(Extended magnitude, int precision) {
#if KORVESSA_NATIVE_EXTENDED
    std::string text(static_cast<std::size_t>(precision) + 16, '\0');
    const int length = std::snprintf(text.data(), text.size(), "%.*Le", precision, magnitude);
    text.resize(static_cast<std::size_t>(length));
    return text;
#else
    return ExactScientific(magnitude, precision);
#endif
}

} // namespace korvessa
