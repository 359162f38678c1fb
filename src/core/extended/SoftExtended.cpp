/*
 * Carries out SoftExtended's division, square root, power-of-two scaling and conversions to long
 * long in integer arithmetic, and picks the NaN an operation hands back. NaNs, infinities and
 * zeros are settled first, because unpack() needs a finite, non-zero value. Division and ldexp
 * then pass a 128-bit significand to roundAndPack, which rounds once and handles subnormals and
 * overflow; sqrt and llrint round here, from what is left over.
 */
#include "core/extended/SoftExtended.h"

#include <cmath>
#include <limits>

namespace korvessa {

namespace {

constexpr int Bias = SoftExtended::ExponentBias;

SoftExtended quieted(SoftExtended x) {
    return SoftExtended::fromBits(x.signExponent(), x.significand() | SoftExtended::QuietBit);
}

bool isSignalling(SoftExtended x) {
    return (x.significand() & SoftExtended::QuietBit) == 0;
}

// The largest integer whose square is at most n (n below 2^128): a double's
// estimate, one Newton step and a last correction.
std::uint64_t integerSquareRoot(SoftExtendedWide n) {
    const double estimate = std::sqrt(static_cast<double>(n));
    // As a double this literal is 2^64, so an estimate that reaches it would not fit 64 bits and
    // its conversion would be undefined.
    constexpr double Top = 18446744073709551615.0;
    SoftExtendedWide root =
        estimate >= Top ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
    if (root == 0)
        root = 1;
    root = (root + n / root) / 2;
    // A root of 2^64 would square to 0 in 128 bits and slip past the next test.
    if (root > ~std::uint64_t{0})
        root = ~std::uint64_t{0};
    while (root * root > n)
        --root;
    while (root < ~std::uint64_t{0} && (root + 1) * (root + 1) <= n)
        ++root;
    return static_cast<std::uint64_t>(root);
}

// (x * 2^64) / y, below 2^65, and what remains, for x and y with their top
// bits set. On x86-64 the library's 128-bit division is the processor's own.
SoftExtendedWide wideQuotient(std::uint64_t x, std::uint64_t y, std::uint64_t& remainder) {
#if defined(__x86_64__)
    const SoftExtendedWide numerator = static_cast<SoftExtendedWide>(x) << 64;
    remainder = static_cast<std::uint64_t>(numerator % y);
    return numerator / y;
#else
    // x >= y: the quotient's bit 64 set, then (x - y) * 2^64 / y.
    const bool above = x >= y;
    // With both top bits set, x - y is below 2^63 and so below y, which keeps this quotient within
    // 64 bits.
    const std::uint64_t low = DivideWide(above ? x - y : x, y, remainder);
    return (static_cast<SoftExtendedWide>(above ? 1 : 0) << 64) | low;
#endif
}

} // namespace

SoftExtended SoftExtended::propagateNaN(SoftExtended a, SoftExtended b) {
    if (!b.isNaN())
        return quieted(a);
    if (!a.isNaN())
        return quieted(b);
    if (isSignalling(a) != isSignalling(b))
        return isSignalling(a) ? b : a;
    if (a.significand() != b.significand())
        return quieted(a.significand() > b.significand() ? a : b);
    return quieted(a.negative() ? b : a);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative() != b.negative();
    if (a.isNaN() || b.isNaN())
        return SoftExtended::propagateNaN(a, b);
    if (a.isInfinite())
        return b.isInfinite() ? SoftExtended::defaultNaN() : SoftExtended::infinity(negative);
    const SoftExtended zero = SoftExtended::fromBits(negative ? SoftExtended::SignBit : 0, 0);
    if (b.isInfinite())
        return zero;
    if (b.isZero())
        return a.isZero() ? SoftExtended::defaultNaN() : SoftExtended::infinity(negative);
    if (a.isZero())
        return zero;
    const SoftExtended::Unpacked x = a.unpack();
    const SoftExtended::Unpacked y = b.unpack();
    std::uint64_t remainder64 = 0;
    // The quotient to 65 or 66 bits and whether anything remains.
    const SoftExtendedWide quotient = wideQuotient(x.significand, y.significand, remainder64);
    SoftExtendedWide remainder = static_cast<SoftExtendedWide>(remainder64) << 1;
    SoftExtendedWide wide = quotient << 1;
    // One more quotient bit by long division: wide then has at least 65 bits, 64 to keep and one
    // to round by. For 1 / 1 the quotient is 2^64, wide 2^65 and shift 62, and the exponent field
    // comes out as Bias.
    if (remainder >= y.significand) {
        wide |= 1;
        remainder -= y.significand;
    }
    const auto high = static_cast<std::uint64_t>(wide >> 64);
    const int shift = high != 0 ? __builtin_clzll(high) : 64;
    wide <<= shift;
    return SoftExtended::roundAndPack(negative, x.biased - y.biased + Bias + 127 - 65 - shift, wide,
                                      remainder != 0);
}

SoftExtended sqrt(SoftExtended x) {
    if (x.isNaN())
        return quieted(x);
    if (x.isZero())
        return x;
    // Tested after zero, so that -0 returns itself, and before infinity, so that minus infinity
    // gives the default NaN.
    if (x.negative())
        return SoftExtended::defaultNaN();
    if (x.isInfinite())
        return x;
    const SoftExtended::Unpacked u = x.unpack();
    // x = significand * 2^power; the significand taken to 127 or 128 bits
    // so that the power left is even and the root has 64 bits.
    const int power = u.biased - Bias - 63;
    // For x = 1 the power is -63, odd, so n = 2^126, root = 2^63 and the exponent field is (-63 -
    // 63) / 2 + Bias + 63 = Bias.
    const int shift = (power & 1) != 0 ? 63 : 64;
    const SoftExtendedWide n = static_cast<SoftExtendedWide>(u.significand) << shift;
    std::uint64_t root = integerSquareRoot(n);
    const SoftExtendedWide remainder = n - static_cast<SoftExtendedWide>(root) * root;
    // The exact root lies beyond root + 1/2 exactly when n > root^2 + root
    // (it is never exactly there).
    int biased = (power - shift) / 2 + Bias + 63;
    if (remainder > root) {
        ++root;
        if (root == 0) {
            root = SoftExtended::IntegerBit;
            ++biased;
        }
    }
    // Halving the exponent brings even a subnormal's root into the normal range, so roundAndPack
    // is not needed.
    return SoftExtended::fromBits(static_cast<std::uint16_t>(biased), root);
}

SoftExtended ldexp(SoftExtended x, int exponent) {
    if (x.isNaN())
        return quieted(x);
    if (!x.isFinite() || x.isZero())
        return x;
    const SoftExtended::Unpacked u = x.unpack();
    constexpr int Limit = 1 << 20;
    // Clamped so that adding it to u.biased cannot overflow an int; 2^20 exceeds the whole
    // exponent range, so the result is infinity or zero all the same.
    const int step = exponent > Limit ? Limit : (exponent < -Limit ? -Limit : exponent);
    return SoftExtended::roundAndPack(u.negative, u.biased + step,
                                      static_cast<SoftExtendedWide>(u.significand) << 64, false);
}

long long llrint(SoftExtended x) {
    constexpr long long Indefinite = std::numeric_limits<long long>::min();
    if (!x.isFinite())
        return Indefinite;
    if (x.isZero())
        return 0;
    const SoftExtended::Unpacked u = x.unpack();
    const int shift = Bias + 63 - u.biased; // x = significand / 2^shift
    if (shift <= 0)
        return Indefinite;
    if (shift > 64)
        return 0;
    // 2.5 has shift 62: whole is 2, half is set, rest is clear, and the even 2 stays; 3.5 gives 3
    // and goes up to 4. Shift 64 (values from 1/2 to below 1) is set apart because shifting by 64
    // is undefined.
    std::uint64_t whole = shift < 64 ? u.significand >> shift : 0;
    const bool half = ((u.significand >> (shift - 1)) & 1) != 0;
    const bool rest = (u.significand & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
    if (half && (rest || (whole & 1) != 0))
        ++whole;
    constexpr std::uint64_t Highest = std::uint64_t{1} << 63;
    // Rounding up can reach 2^63, which fits only as a negative value.
    if (whole > Highest || (whole == Highest && !u.negative))
        return Indefinite;
    return u.negative ? static_cast<long long>(0 - whole) : static_cast<long long>(whole);
}

SoftExtended::operator long long() const {
    // Infinities and NaNs give 0 here, not llrint's lowest value.
    if (!isFinite() || isZero())
        return 0;
    const Unpacked u = unpack();
    const int shift = Bias + 63 - u.biased;
    if (shift <= 0)
        return std::numeric_limits<long long>::min();
    const std::uint64_t whole = shift < 64 ? u.significand >> shift : 0;
    // The sign is applied after the fraction is cut, so -2.75 gives -2.
    return u.negative ? static_cast<long long>(0 - whole) : static_cast<long long>(whole);
}

} // namespace korvessa
