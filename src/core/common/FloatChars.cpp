#include "core/common/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace korvessa {

namespace {

constexpr int MaxSignificantDigits = 17; // always enough to read back a double

// Decimal digits d1 d2 ... dn standing for 0.d1d2...dn x 10^(exponent + 1).
struct Digits {
    std::string digits;
    int exponent = 0;
};

// value (positive, finite) correctly rounded to `count` significant digits.
Digits RoundedTo(double value, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    Digits number;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            number.digits.push_back(*c);
    number.exponent = std::atoi(c + 1);
    return number;
}

double ValueOf(const Digits& number) {
    const std::string text = "0." + number.digits + "e" + std::to_string(number.exponent + 1);
    return std::strtod(text.c_str(), nullptr);
}

// The next number up with the same count of digits.
void StepUp(Digits& number) {
    std::string& d = number.digits;
    for (auto digit = d.rbegin(); digit != d.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    d.insert(d.begin(), '1');
    d.pop_back();
    ++number.exponent;
}

// The nearest number of `count` significant digits that reads back as value,
// if any: the correctly rounded one, or, for a power of two (the doubles
// below it lie closer together than those above), the next one up.
bool ReadsBack(double value, int count, Digits& number) {
    number = RoundedTo(value, count);
    if (ValueOf(number) == value)
        return true;
    int exponent = 0;
    if (std::frexp(value, &exponent) != 0.5)
        return false;
    StepUp(number);
    return ValueOf(number) == value;
}

// The fewest significant digits that read back as value and, of those, the
// nearest to it. Whether some number of n digits reads back only grows with
// n, so the fewest are found by halving the range.
Digits ShortestDigits(double value) {
    int low = 1;
    int high = MaxSignificantDigits;
    Digits best = RoundedTo(value, high);
    Digits number;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ReadsBack(value, middle, number)) {
            best = number;
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return best;
}

void TrimZeros(Digits& number) {
    const std::size_t last = number.digits.find_last_not_of('0');
    number.digits.resize(last == std::string::npos ? 1 : last + 1);
}

// A whole number in fixed notation has all its digits exactly, as printf's
// %.0f writes them (the same count as the shortest digits padded with zeros).
std::string Fixed(const Digits& number, double value) {
    const int n = static_cast<int>(number.digits.size());
    const int e = number.exponent;
    if (e < 0)
        return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + number.digits;
    if (n <= e + 1) {
        std::string text(static_cast<std::size_t>(e) + 8, '\0');
        text.resize(
            static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.0f", value)));
        return text;
    }
    return number.digits.substr(0, static_cast<std::size_t>(e) + 1) + "." +
           number.digits.substr(static_cast<std::size_t>(e) + 1);
}

std::string Scientific(const Digits& number) {
    std::string text = number.digits.substr(0, 1);
    if (number.digits.size() > 1)
        text += "." + number.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", number.exponent < 0 ? '-' : '+',
                  std::abs(number.exponent));
    return text + exponent;
}

std::to_chars_result Copied(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The end of the longest decimal number from first, as from_chars reads it.
const char* NumberEnd(const char* first, const char* last) {
    const char* c = first;
    auto digits = [&] {
        const char* start = c;
        while (c != last && *c >= '0' && *c <= '9')
            ++c;
        return c != start;
    };
    const bool whole = digits();
    bool fraction = false;
    if (c != last && *c == '.') {
        ++c;
        fraction = digits();
    }
    if (!whole && !fraction)
        return first;
    if (c != last && (*c == 'e' || *c == 'E')) {
        const char* mantissaEnd = c;
        ++c;
        if (c != last && (*c == '+' || *c == '-'))
            ++c;
        if (!digits())
            c = mantissaEnd;
    }
    return c;
}

bool StartsWithWord(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if ((first[i] | 0x20) != word[i])
            return false;
    return true;
}

} // namespace

std::to_chars_result ShortestToChars(char* first, char* last, double value) {
    std::string text;
    if (std::signbit(value))
        text.push_back('-');
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (magnitude == 0) {
        text += "0";
    } else {
        Digits number = ShortestDigits(magnitude);
        TrimZeros(number);
        const std::string fixed = Fixed(number, magnitude);
        const std::string scientific = Scientific(number);
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    return Copied(first, last, text);
}

std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value) {
    const char* c = first;
    const bool negative = c != last && *c == '-';
    if (negative)
        ++c;
    if (StartsWithWord(c, last, "inf")) {
        c += StartsWithWord(c, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {c, std::errc()};
    }
    if (StartsWithWord(c, last, "nan")) {
        value = negative ? -std::nan("") : std::nan("");
        return {c + 3, std::errc()};
    }
    const char* end = NumberEnd(c, last);
    if (end == c)
        return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    const double read = std::strtod(text.c_str(), nullptr);
    const std::size_t exponent = text.find_first_of("eE");
    const bool nonZero = text.find_first_of("123456789") < exponent;
    if (std::isinf(read) || (read == 0 && nonZero))
        return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

std::to_chars_result ToChars(char* first, char* last, double value) {
#if KORVESSA_HAVE_FLOAT_CHARCONV
    return std::to_chars(first, last, value);
#else
    return ShortestToChars(first, last, value);
#endif
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if KORVESSA_HAVE_FLOAT_CHARCONV
    return std::from_chars(first, last, value);
#else
    return DecimalFromChars(first, last, value);
#endif
}

} // namespace korvessa
