// Extended: the core's extended precision, the x87 80-bit format (64-bit
// significand, 15-bit exponent) on every processor. Where long double is that
// format (x86-64 with g++ or clang, on Linux and with MinGW), Extended is long
// double and the hardware computes; elsewhere it is SoftExtended, which gives
// the same bits in software. The build decides (KORVESSA_NATIVE_EXTENDED,
// found when configuring; KORVESSA_SOFTWARE_EXTENDED=ON takes the software
// type on x86-64 too).
//
// Constants are written exactly, as hexadecimal literals with the suffix
// _ext (0xB17217F7D1C00000p-70_ext): at most 64 significant bits, a normal
// value. A decimal literal would be rounded by the compiler to its own long
// double, which differs from one processor to the next.
#pragma once

#include "core/extended/ErrorFree.h"
#include "core/extended/SoftExtended.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace korvessa {

#if KORVESSA_NATIVE_EXTENDED
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384,
              "KORVESSA_NATIVE_EXTENDED needs long double in the x87 format");
using Extended = long double;
inline constexpr bool ExtendedIsNative = true;
#else
using Extended = SoftExtended;
inline constexpr bool ExtendedIsNative = false;
#endif

namespace extended_detail {

constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct HexLiteral {
    bool valid;
    std::uint64_t significand;
    int exponent; // value = significand * 2^exponent
};

// "0xHHHH[.HHH]p[+-]DDD" with at most 64 significant bits.
constexpr HexLiteral ParseHexLiteral(const char* text) {
    HexLiteral literal{false, 0, 0};
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return literal;
    const char* c = text + 2;
    bool point = false;
    for (; *c != '\0' && *c != 'p' && *c != 'P'; ++c) {
        if (*c == '.' && !point) {
            point = true;
            continue;
        }
        const int digit = HexDigitValue(*c);
        if (digit < 0 || (literal.significand >> 60) != 0)
            return literal;
        literal.significand = literal.significand * 16 + static_cast<std::uint64_t>(digit);
        if (point)
            literal.exponent -= 4;
    }
    if (*c == '\0')
        return literal;
    ++c;
    const bool negative = *c == '-';
    if (*c == '-' || *c == '+')
        ++c;
    int exponent = 0;
    for (; *c >= '0' && *c <= '9'; ++c)
        exponent = exponent * 10 + (*c - '0');
    if (*c != '\0')
        return literal;
    literal.exponent += negative ? -exponent : exponent;
    literal.valid = true;
    return literal;
}

constexpr long double ScaledLongDouble(std::uint64_t significand, int exponent) {
    long double value = static_cast<long double>(significand);
    for (; exponent > 0; --exponent)
        value *= 2;
    for (; exponent < 0; ++exponent)
        value /= 2;
    return value;
}

struct LiteralError {}; // thrown only while compiling: an inexact literal

} // namespace extended_detail

constexpr Extended operator""_ext(const char* text) {
    const extended_detail::HexLiteral literal = extended_detail::ParseHexLiteral(text);
    if (!literal.valid)
        throw extended_detail::LiteralError{};
    if (literal.significand == 0)
        return Extended();
#if KORVESSA_NATIVE_EXTENDED
    return extended_detail::ScaledLongDouble(literal.significand, literal.exponent);
#else
    return SoftExtended::fromParts(false, literal.significand, literal.exponent);
#endif
}

#if KORVESSA_NATIVE_EXTENDED
inline Extended ExtendedAbs(Extended x) {
    return std::fabs(x);
}
inline Extended ExtendedSqrt(Extended x) {
    return std::sqrt(x);
}
// The nearest integer, ties to even (the x87's rounding to an integer).
// Below 2^62 in magnitude, rint (which the compiler makes the x87's own
// rounding instruction, inline) gives it exactly as a long double, whose
// conversion then is exact; the library's llrint is a call.
inline long long ExtendedRoundToInteger(Extended x) {
    constexpr long double Limit = 0x1p62L;
    if (x > -Limit && x < Limit)
        return static_cast<long long>(std::rint(x));
    return std::llrint(x);
}
// x * 2^exponent.
inline Extended ExtendedScale(Extended x, int exponent) {
    return std::ldexp(x, exponent);
}
inline bool ExtendedIsNaN(Extended x) {
    return std::isnan(x);
}
inline bool ExtendedIsFinite(Extended x) {
    return std::isfinite(x);
}
inline Extended ExtendedInfinity() {
    return std::numeric_limits<long double>::infinity();
}
#else
inline Extended ExtendedAbs(Extended x) {
    return abs(x);
}
inline Extended ExtendedSqrt(Extended x) {
    return sqrt(x);
}
inline long long ExtendedRoundToInteger(Extended x) {
    return llrint(x);
}
inline Extended ExtendedScale(Extended x, int exponent) {
    return ldexp(x, exponent);
}
inline bool ExtendedIsNaN(Extended x) {
    return x.isNaN();
}
inline bool ExtendedIsFinite(Extended x) {
    return x.isFinite();
}
inline Extended ExtendedInfinity() {
    return SoftExtended::infinity();
}
#endif

// |x| < 2^exponent, for 0 <= exponent < 64 (false for infinities and NaNs).
// SoftExtended tells it by the exponent field alone.
inline bool ExtendedBelowPowerOfTwo(Extended x, int exponent) {
#if KORVESSA_NATIVE_EXTENDED
    return std::fabs(x) < static_cast<long double>(std::uint64_t{1} << exponent);
#else
    return x.biasedExponent() < SoftExtended::ExponentBias + exponent;
#endif
}

// The exact sums and products of Extended (ErrorFree.h): the error-free
// transformations of the basic operations where Extended is long double;
// SoftExtended has the same two values at hand, at a small part of the
// cost, and takes the transformations only where its shortcuts do not apply.
#if KORVESSA_NATIVE_EXTENDED
template <> struct Splitter<Extended> {
    static constexpr Extended value = 0x100000001p0_ext; // 2^32 + 1
};
#endif

// a + b exactly, for any a and b; for |a| >= |b|; a * b exactly (an error
// of zero +0, as Knuth's and Dekker's).
#if KORVESSA_NATIVE_EXTENDED
inline ExactPair<Extended> ExtendedTwoSum(Extended a, Extended b) {
    return KnuthTwoSum(a, b);
}
inline ExactPair<Extended> ExtendedFastTwoSum(Extended a, Extended b) {
    return DekkerFastTwoSum(a, b);
}
inline ExactPair<Extended> ExtendedTwoProduct(Extended a, Extended b) {
    return DekkerTwoProduct(a, b);
}
#else
inline ExactPair<Extended> ExtendedTwoSum(Extended a, Extended b) {
    return SoftExtended::twoSum(a, b);
}
inline ExactPair<Extended> ExtendedFastTwoSum(Extended a, Extended b) {
    return SoftExtended::fastTwoSum(a, b);
}
inline ExactPair<Extended> ExtendedTwoProduct(Extended a, Extended b) {
    return SoftExtended::twoProduct(a, b);
}
#endif

// a + b in Extended, rounded to double: double(Extended(a) + b).
// SoftExtended tells it from the double sum and its error, which costs far
// less than its own sum and conversions.
inline double ExtendedSumToDouble(double a, double b) {
#if KORVESSA_NATIVE_EXTENDED
    return static_cast<double>(static_cast<Extended>(a) + b);
#else
    return SoftExtended::sumToDouble(a, b);
#endif
}

// x / 2, the bits 0.5 * x gives. SoftExtended halves a normal number whose
// half is normal by its exponent alone, far cheaper than a product.
KORVESSA_SOFT_INLINE Extended ExtendedHalf(Extended x) {
#if !KORVESSA_NATIVE_EXTENDED
    Extended half;
    if (SoftExtended::scaleNormal(x, -1, half))
        return half;
#endif
    constexpr Extended Half = 0x1p-1_ext;
    return Half * x;
}

// The value's bits as the x87 holds them: the 64-bit significand, then sign
// and biased exponent.
struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;
};
inline ExtendedBits ExtendedBitsOf(Extended x) {
#if KORVESSA_NATIVE_EXTENDED
    unsigned char bytes[sizeof x] = {};
    std::memcpy(bytes, &x, sizeof x);
    ExtendedBits bits{};
    std::memcpy(&bits.significand, bytes, sizeof bits.significand);
    std::memcpy(&bits.signExponent, bytes + 8, sizeof bits.signExponent);
    return bits;
#else
    return {x.signExponent(), x.significand()};
#endif
}
inline Extended ExtendedFromBits(ExtendedBits bits) {
#if KORVESSA_NATIVE_EXTENDED
    Extended x = 0;
    unsigned char bytes[sizeof x] = {};
    std::memcpy(bytes, &bits.significand, sizeof bits.significand);
    std::memcpy(bytes + 8, &bits.signExponent, sizeof bits.signExponent);
    std::memcpy(&x, bytes, sizeof x);
    return x;
#else
    return SoftExtended::fromBits(bits.signExponent, bits.significand);
#endif
}

// x * 2^k, rounded once, as the product with the power of two gives it:
// exact wherever the result is a normal number. SoftExtended moves the
// exponent alone there; the x87 multiplies by 2^k loaded from a double's
// bits, where a double holds it. Elsewhere 2^k is built from its bits (the
// 64-bit significand with its leading bit set, then the exponent biased by
// 16383), which costs far less than the library's ldexp, and ldexp takes the
// rest.
KORVESSA_SOFT_INLINE Extended ExtendedTimesPowerOfTwo(Extended x, int k) {
#if KORVESSA_NATIVE_EXTENDED
    if (k > -1023 && k < 1024) {
        const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
        double power = 0;
        std::memcpy(&power, &bits, sizeof power);
        return x * static_cast<long double>(power);
    }
#else
    Extended scaled;
    if (SoftExtended::scaleNormal(x, k, scaled))
        return scaled;
#endif
    constexpr int ExponentBias = 16383;
    if (k >= 2 - ExponentBias && k <= ExponentBias)
        return x * ExtendedFromBits(
                       {static_cast<std::uint16_t>(k + ExponentBias), std::uint64_t{1} << 63});
    return ExtendedScale(x, k);
}

// A positive, finite value in exponent notation with `precision` digits
// after the point, as printf's "%.*Le" writes it: the C library's for long
// double, ExactScientific's for SoftExtended.
std::string ExtendedScientific(Extended magnitude, int precision);

// A positive, finite SoftExtended in printf's "%.*Le" form, from its exact
// decimal expansion (rounded to nearest, ties to even).
std::string ExactScientific(SoftExtended magnitude, int precision);

} // namespace korvessa
