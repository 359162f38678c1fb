#include "core/common/FloatChars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace korvessa {

namespace {

constexpr int MaxSignificantDigits = 17; // always enough to read back a double

// Decimal digits d1 d2 ... dn standing for 0.d1d2...dn x 10^(exponent + 1).
struct Digits {
    std::string digits;
    int exponent = 0;
};

// A whole number in base 10^9, least significant limb first, with room for
// a double's significand times 2^971 or 5^1077.
class DecimalNumber {
public:
    explicit DecimalNumber(std::uint64_t value) {
        do {
            m_limbs[m_count++] = static_cast<std::uint32_t>(value % LimbBase);
            value /= LimbBase;
        } while (value != 0);
    }

    // Times base^count, in steps of base^step (at most 2^32, so that a limb
    // times it plus the carry stays below 2^63).
    void multiplyByPower(std::uint64_t base, int step, int count) {
        std::uint64_t stepFactor = 1;
        for (int i = 0; i < step; ++i)
            stepFactor *= base;
        for (; count >= step; count -= step)
            multiply(stepFactor);
        for (; count > 0; --count)
            multiply(base);
    }

    std::string digits() const {
        char text[MaxLimbs * 9 + 1];
        char* end = text + sizeof text;
        char* at = end;
        for (std::size_t i = 0; i < m_count; ++i) {
            std::uint32_t limb = m_limbs[i];
            const bool last = i + 1 == m_count;
            for (int d = 0; d < 9 && (!last || limb != 0); ++d) {
                *--at = static_cast<char>('0' + limb % 10);
                limb /= 10;
            }
        }
        return std::string(at, end);
    }

private:
    void multiply(std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            const std::uint64_t product = m_limbs[i] * factor + carry;
            m_limbs[i] = static_cast<std::uint32_t>(product % LimbBase);
            carry = product / LimbBase;
        }
        for (; carry != 0; carry /= LimbBase)
            m_limbs[m_count++] = static_cast<std::uint32_t>(carry % LimbBase);
    }

    static constexpr std::uint64_t LimbBase = 1000000000;
    static constexpr std::size_t MaxLimbs = 300; // 5^1077 * 2^55 < 10^(9 * 300)
    std::uint32_t m_limbs[MaxLimbs];             // the first m_count in use
    std::size_t m_count = 0;
};

// A positive, finite double and the bounds of the numbers that read back as
// it (halfway to its neighbours; the bounds themselves read back as it when
// its significand is even), exactly: whole numbers of units of
// 10^unitExponent, written with the same number of digits.
struct ExactInterval {
    std::string value;
    std::string low;
    std::string high;
    int unitExponent = 0;
    bool inclusive = false;
};

ExactInterval IntervalOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int power = (biased == 0 ? 1 : biased) - 1075; // value = significand * 2^power
    // In quarters of the last place: the gap below a power of two is half
    // the gap above it.
    const bool narrowBelow = fraction == 0 && biased > 1;
    const std::uint64_t scaled[3] = {4 * significand, 4 * significand - (narrowBelow ? 1 : 2),
                                     4 * significand + 2};
    const int scaledPower = power - 2;
    ExactInterval interval;
    interval.inclusive = (significand & 1) == 0;
    std::string* texts[3] = {&interval.value, &interval.low, &interval.high};
    for (int i = 0; i < 3; ++i) {
        DecimalNumber number(scaled[i]);
        if (scaledPower >= 0)
            number.multiplyByPower(2, 29, scaledPower);
        else
            number.multiplyByPower(5, 13, -scaledPower);
        *texts[i] = number.digits();
    }
    interval.unitExponent = scaledPower >= 0 ? 0 : scaledPower;
    const std::size_t length =
        std::max({interval.value.size(), interval.low.size(), interval.high.size()});
    for (std::string* text : texts)
        text->insert(0, length - text->size(), '0');
    return interval;
}

// The exact value's digits correctly rounded to `count` significant digits
// (ties to even), as printf's %e rounds them.
Digits RoundedTo(const ExactInterval& interval, int count) {
    const std::string& exact = interval.value;
    const std::size_t first = exact.find_first_not_of('0');
    Digits number;
    number.exponent = static_cast<int>(exact.size() - 1 - first) + interval.unitExponent;
    number.digits = exact.substr(first, static_cast<std::size_t>(count));
    const std::size_t next = first + static_cast<std::size_t>(count);
    if (next < exact.size()) {
        const char digit = exact[next];
        const bool beyond = exact.find_first_not_of('0', next + 1) != std::string::npos;
        const bool odd = (number.digits.back() - '0') % 2 != 0;
        if (digit > '5' || (digit == '5' && (beyond || odd))) {
            auto d = number.digits.rbegin();
            for (; d != number.digits.rend() && *d == '9'; ++d)
                *d = '0';
            if (d == number.digits.rend()) {
                number.digits.insert(number.digits.begin(), '1');
                number.digits.pop_back();
                ++number.exponent;
            } else {
                ++*d;
            }
        }
    }
    number.digits.resize(static_cast<std::size_t>(count), '0');
    return number;
}

// Whether the number reads back as the double: within its interval.
bool Within(const ExactInterval& interval, const Digits& number) {
    const auto length = static_cast<long>(interval.value.size());
    const long firstIndex = length - 1 - (number.exponent - interval.unitExponent);
    if (firstIndex < 0)
        return false; // above the high bound, which has `length` digits
    std::string aligned(static_cast<std::size_t>(length), '0');
    for (std::size_t i = 0; i < number.digits.size(); ++i) {
        const long at = firstIndex + static_cast<long>(i);
        if (at >= length) {
            if (number.digits[i] != '0')
                return false; // finer than the bounds: never, for a double's digits
            continue;
        }
        aligned[static_cast<std::size_t>(at)] = number.digits[i];
    }
    const int belowHigh = aligned.compare(interval.high);
    const int aboveLow = aligned.compare(interval.low);
    if (interval.inclusive)
        return belowHigh <= 0 && aboveLow >= 0;
    return belowHigh < 0 && aboveLow > 0;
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

// The nearest number of `count` significant digits that reads back as the
// double, if any: the correctly rounded one, or, for a power of two (the
// doubles below it lie closer together than those above), the next one up.
bool ReadsBack(const ExactInterval& interval, int count, Digits& number) {
    number = RoundedTo(interval, count);
    if (Within(interval, number))
        return true;
    StepUp(number);
    return Within(interval, number);
}

// The fewest significant digits that read back as value and, of those, the
// nearest to it, from the exact value and bounds. Whether some number of n
// digits reads back only grows with n, so the fewest are found by halving
// the range; computed figures mostly need 15 to 17 digits, which are tried
// first.
Digits ShortestDigits(const ExactInterval& interval) {
    constexpr int Likely = 15;
    Digits number;
    if (!ReadsBack(interval, Likely, number)) {
        for (int count = Likely + 1; count < MaxSignificantDigits; ++count)
            if (ReadsBack(interval, count, number))
                return number;
        return RoundedTo(interval, MaxSignificantDigits);
    }
    Digits best = number;
    int low = 1;
    int high = Likely;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ReadsBack(interval, middle, number)) {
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
std::string Fixed(const Digits& number, const ExactInterval& interval) {
    const int n = static_cast<int>(number.digits.size());
    const int e = number.exponent;
    if (e < 0)
        return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + number.digits;
    if (n <= e + 1) {
        // Whole: the exact value's digits (units of 1 or finer).
        const std::string& exact = interval.value;
        const std::size_t first = exact.find_first_not_of('0');
        return exact.substr(first, static_cast<std::size_t>(e) + 1);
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
        const ExactInterval interval = IntervalOf(magnitude);
        Digits number = ShortestDigits(interval);
        TrimZeros(number);
        const std::string fixed = Fixed(number, interval);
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
