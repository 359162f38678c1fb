/*
 * Turns significand times 2^power into exact decimal digits and a power of ten, by multiplying a
 * base 10^9 number in place and then printing its limbs.
 */
#include "core/extended/DecimalExpansion.h"

#include <cstdio>
#include <vector>

namespace korvessa {

namespace {

// A whole number in base 10^9, least significant limb first.
class DecimalNumber {
public:
    explicit DecimalNumber(std::uint64_t value) {
        // Runs once even for 0, so there is a top limb for digits() to read.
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
        // The carry can exceed 10^9 when the factor does, so it may need two new limbs.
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
        // Only the top limb goes unpadded; the lower ones keep their zeros, so limbs 5 and 1 give
        // 1000000005.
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

} // namespace

DecimalExpansion ExactDecimal(std::uint64_t significand, int power) {
    DecimalNumber number(significand);
    if (power >= 0) {
        number.multiplyByPower(2, 31, power);
        return {number.digits(), 0};
    }
    // 2^-n is 5^n / 10^n, so 3 and -2 give 75 and -2, which is 0.75. Trailing zeros stay: 2 and -1
    // give 10 and -1. 5^13 is 1220703125, within multiply's limit.
    number.multiplyByPower(5, 13, -power);
    return {number.digits(), power};
}

} // namespace korvessa
