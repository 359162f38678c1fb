// Between the core's Extended and the compiler's long double, for tests that
// take their cases or their reference values from long double: exact where
// long double is the x87 format or IEEE quad; from quad, rounded to nearest.
#pragma once

#include "core/extended/Extended.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace korvessa {

inline constexpr bool LongDoubleIsX87 =
    std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10;

inline Extended ToExtended(long double value) {
#if KORVESSA_NATIVE_EXTENDED
    return value;
#else
    if constexpr (LongDoubleIsX87) {
        ExtendedBits bits{};
        unsigned char bytes[sizeof value] = {};
        std::memcpy(bytes, &value, sizeof value);
        std::memcpy(&bits.significand, bytes, sizeof bits.significand);
        std::memcpy(&bits.signExponent, bytes + 8, sizeof bits.signExponent);
        return ExtendedFromBits(bits);
    } else {
        if (std::isnan(value))
            return ExtendedFromBits({0x7fff, 0xC000000000000000u});
        if (std::isinf(value))
            return value < 0 ? -ExtendedInfinity() : ExtendedInfinity();
        if (value == 0)
            return std::signbit(value) ? -Extended() : Extended();
        int exponent = 0;
        const long double fraction = std::frexp(std::fabs(value), &exponent);
        // Rounded to 64 bits, ties to even: nearbyint in the default mode.
        const long double scaled = std::nearbyint(std::ldexp(fraction, 64));
        const Extended magnitude =
            scaled == std::ldexp(1.0L, 64)
                ? ExtendedScale(Extended(std::uint64_t{1} << 63), exponent - 63)
                : ExtendedScale(Extended(static_cast<unsigned long long>(scaled)), exponent - 64);
        return value < 0 ? -magnitude : magnitude;
    }
#endif
}

inline long double ToLongDouble(Extended value) {
#if KORVESSA_NATIVE_EXTENDED
    return value;
#else
    {
        const ExtendedBits bits = ExtendedBitsOf(value);
        const bool negative = (bits.signExponent & 0x8000) != 0;
        const int biased = bits.signExponent & 0x7fff;
        long double magnitude = 0;
        if (biased == 0x7fff)
            magnitude = (bits.significand << 1) == 0
                            ? std::numeric_limits<long double>::infinity()
                            : std::numeric_limits<long double>::quiet_NaN();
        else
            magnitude = std::ldexp(static_cast<long double>(bits.significand),
                                   (biased == 0 ? 1 : biased) - 16383 - 63);
        return negative ? -magnitude : magnitude;
    }
#endif
}

// The next Extended after x toward zero (down) or away from it (up), for a
// finite x.
inline Extended ExtendedNextMagnitude(Extended x, bool up) {
    ExtendedBits bits = ExtendedBitsOf(x);
    const std::uint16_t sign = bits.signExponent & 0x8000;
    int biased = bits.signExponent & 0x7fff;
    std::uint64_t significand = bits.significand;
    if (up) {
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++biased;
        } else if (biased == 0 && (significand >> 63) != 0) {
            biased = 1;
        }
    } else if (significand == (std::uint64_t{1} << 63) && biased > 1) {
        significand = ~std::uint64_t{0};
        --biased;
    } else {
        --significand;
        if (biased == 1 && (significand >> 63) == 0)
            biased = 0;
    }
    bits.signExponent = static_cast<std::uint16_t>(sign | biased);
    bits.significand = significand;
    return ExtendedFromBits(bits);
}

} // namespace korvessa
