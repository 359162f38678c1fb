#include "core/extended/Extended.h"

#include <cstdio>
#include <vector>

namespace korvessa {

namespace {

// A whole number in base 10^9, least significant limb first.
class DecimalNumber {
public:
    explicit DecimalNumber(std::uint64_t value) {
        do {
            m_limbs.push_back(static_cast<std::uint32_t>(value % LimbBase));
            value /= LimbBase;
        } while (value != 0);
    }

    // Times factor, at most 2^32: a limb times it plus the carry stays
    // below 2^63.
    void multiply(std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : m_limbs) {
            const std::uint64_t product = limb * factor + carry;
            limb = static_cast<std::uint32_t>(product % LimbBase);
            carry = product / LimbBase;
        }
        for (; carry != 0; carry /= LimbBase)
            m_limbs.push_back(static_cast<std::uint32_t>(carry % LimbBase));
    }

    // Times base^count, in steps of base^step (at most 2^32).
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
        std::string text = std::to_string(m_limbs.back());
        char chunk[16];
        for (auto limb = m_limbs.rbegin() + 1; limb != m_limbs.rend(); ++limb) {
            std::snprintf(chunk, sizeof chunk, "%09u", static_cast<unsigned>(*limb));
            text += chunk;
        }
        return text;
    }

private:
    static constexpr std::uint64_t LimbBase = 1000000000;
    std::vector<std::uint32_t> m_limbs;
};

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
    const SoftExtended::Unpacked parts = magnitude.unpack();
    const int power = parts.biased - SoftExtended::ExponentBias - 63; // of two
    // significand * 2^power = number * 10^tenPower, exactly.
    DecimalNumber number(parts.significand);
    int tenPower = 0;
    if (power >= 0) {
        number.multiplyByPower(2, 31, power);
    } else {
        number.multiplyByPower(5, 13, -power);
        tenPower = power;
    }
    std::string digits = number.digits();
    int exponent = static_cast<int>(digits.size()) - 1 + tenPower;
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
