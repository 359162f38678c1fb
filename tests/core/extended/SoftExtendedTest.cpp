// SoftExtended against the x87 itself: every operation on directed operands
// (ties, carries, cancellation, overflow, underflow into subnormals, the
// double range's edges, zeros, infinities and NaNs) and on random ones must
// give the hardware's bits. Built where long double is the x87 format.
#include "core/extended/SoftExtended.h"
#include "core/extended/Extended.h"
#include "support/X87Bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace korvessa;

namespace {

// Copies the bytes out, so that a comparison tells -0.0 from 0.0 and can match two NaNs, which ==
// on doubles cannot do.
std::uint64_t doubleBits(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, 8);
    return b;
}

// The x87 significand stores its leading bit explicitly: bit 63 is set in normal numbers,
// infinities and NaNs, and clear in zeros and subnormals.
constexpr std::uint64_t Top = std::uint64_t{1} << 63;
constexpr std::uint64_t AllOnes = ~std::uint64_t{0};

// Packs the fields as they are, with no check: biased must lie in 0 to 0x7fff or it would spill
// into the sign bit, and the caller must set or clear Top to suit the exponent.
X87Bits make(bool negative, int biased, std::uint64_t significand) {
    return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), significand};
}

// Operands that meet the edge cases when combined with one another.
std::vector<X87Bits> directedOperands() {
    std::vector<X87Bits> values;
    // A double keeps 53 of the 64 bits, so bit 11 is its last place and the bits below it are
    // rounded away. Top | 0x400 is exactly half a place and goes to even, down to Top; 0x3ff falls
    // just short of half and 0x7ff lies above it, so that one rounds up.
    const std::uint64_t significands[] = {Top,
                                          Top | 1,
                                          Top | 2,
                                          Top | 3,
                                          AllOnes,
                                          AllOnes - 1,
                                          Top | (std::uint64_t{1} << 11),
                                          Top | (std::uint64_t{1} << 10),
                                          Top | 0x400,
                                          Top | 0x3ff,
                                          Top | 0x7ff,
                                          0xC000000000000000u,
                                          0xAAAAAAAAAAAAAAABu,
                                          0xB504F333F9DE6484u,
                                          0xFFFFFFFF00000000u,
                                          0x8000000100000000u};
    // Biased by 16383. At -1074 lies the smallest double subnormal; at -1075 a significand of Top
    // is half of that and ties to zero, while anything larger rounds up to it. An exponent of 1023
    // is the last a double holds, and 1024 overflows to infinity. The low values and 0x7ffe put
    // results at the ends of the extended range itself.
    const int exponents[] = {1,
                             2,
                             63,
                             64,
                             65,
                             16383 - 1075,
                             16383 - 1074,
                             16383 - 1023,
                             16383 - 1022,
                             16383 - 64,
                             16383 - 1,
                             16383,
                             16384,
                             16383 + 63,
                             16383 + 64,
                             16383 + 1023,
                             16383 + 1024,
                             0x7ffd,
                             0x7ffe};
    // 16 significands, 19 exponents and 2 signs make 608 values, and the 18 special ones below
    // bring the list to 626. The directed test pairs each with each, so its work grows with the
    // square of this list.
    for (std::uint64_t s : significands)
        for (int e : exponents)
            for (bool negative : {false, true})
                values.push_back(make(negative, e, s));
    for (bool negative : {false, true}) {
        values.push_back(make(negative, 0, 0));                        // zero
        values.push_back(make(negative, 0, 1));                        // smallest subnormal
        values.push_back(make(negative, 0, Top - 1));                  // largest subnormal
        values.push_back(make(negative, 0, 0x123456789ABCDEFu));       // a subnormal
        values.push_back(make(negative, 0x7fff, Top));                 // infinity
        values.push_back(make(negative, 0x7fff, Top | 1));             // signalling NaN
        values.push_back(make(negative, 0x7fff, 0xC000000000000000u)); // quiet NaN
        values.push_back(make(negative, 0x7fff, 0xC000000000000005u));
        values.push_back(make(negative, 0x7fff, Top | 0x1234));
    }
    return values;
}

// A random canonical value: exponents near one another often, so that sums
// cancel and carry; significands with long runs of ones and zeros.
X87Bits randomOperand(std::mt19937_64& random) {
    // One draw supplies the choices: the low bits pick the significand's pattern, bits 8 to 13 its
    // shift, bits 16 to 18 the exponent's range and bit 40 the sign.
    const std::uint64_t pick = random();
    std::uint64_t significand = random();
    switch (pick % 4) {
    case 0:
        // The remainder is taken before the shift, which therefore stays in 0 to 63, where it is
        // defined. A shift of 60 forces the top four bits to one here; in the next case it clears
        // all but the top four.
        significand |= AllOnes << (pick >> 8) % 64;
        break;
    case 1:
        significand &= AllOnes << (pick >> 8) % 64;
        break;
    default:
        break;
    }
    int biased = 0;
    // No branch reaches 0x7fff, so a random operand is always finite. Tests that need infinities
    // or NaNs get them from directedOperands.
    switch ((pick >> 16) % 8) {
    case 0:
        biased = static_cast<int>((pick >> 20) % 0x7fff);
        break;
    case 1:
        // Within 80 steps of the bottom, so that results sink into the subnormals; a remainder of
        // 0 gives a subnormal or zero operand directly.
        biased = static_cast<int>((pick >> 20) % 80);
        break;
    case 2:
        biased = 0x7ffe - static_cast<int>((pick >> 20) % 80);
        break;
    default:
        // Five draws in eight land here, with exponents from -1100 to 1099: a little wider than a
        // double's range, so conversion to double also meets overflow and underflow.
        biased = 16383 - 1100 + static_cast<int>((pick >> 20) % 2200);
        break;
    }
    // Keeps the encoding canonical by making the integer bit agree with the exponent field.
    if (biased != 0)
        significand |= Top;
    else
        significand &= ~Top;
    return make(((pick >> 40) & 1) != 0, biased, significand);
}

// The result bits must be the hardware's; two NaNs with the same significand
// may come back in either order.
void expectSame(const char* operation, X87Bits a, X87Bits b, X87Bits soft, X87Bits hard) {
    if (sameAsX87(a, b, soft, hard))
        return;
    // Records the failure without ending the test; the callers' loops look at HasFailure to decide
    // when to stop.
    ADD_FAILURE() << operation << "(" << shown(a) << ", " << shown(b) << "): software "
                  << shown(soft) << ", x87 " << shown(hard);
}

void checkBinary(X87Bits a, X87Bits b) {
    const long double x = hardwareValue(a);
    const long double y = hardwareValue(b);
    const SoftExtended p = softwareValue(a);
    const SoftExtended q = softwareValue(b);
    expectSame("add", a, b, bitsOf(p + q), bitsOf(x + y));
    expectSame("subtract", a, b, bitsOf(p - q), bitsOf(x - y));
    expectSame("multiply", a, b, bitsOf(p * q), bitsOf(x * y));
    expectSame("divide", a, b, bitsOf(p / q), bitsOf(x / y));
    // The four comparisons are checked separately because none can be inferred from another once a
    // NaN is involved: then <, <= and == are all false and != is true.
    EXPECT_EQ(p < q, x < y) << shown(a) << " < " << shown(b);
    EXPECT_EQ(p <= q, x <= y) << shown(a) << " <= " << shown(b);
    EXPECT_EQ(p == q, x == y) << shown(a) << " == " << shown(b);
    EXPECT_EQ(p != q, x != y) << shown(a) << " != " << shown(b);
}

void checkUnary(X87Bits a) {
    const long double x = hardwareValue(a);
    const SoftExtended p = softwareValue(a);
    // Fills the second operand's place for expectSame, which judges and prints a pair.
    const X87Bits none{};
    expectSame("sqrt", a, none, bitsOf(sqrt(p)), bitsOf(std::sqrt(x)));
    expectSame("negate", a, none, bitsOf(-p), bitsOf(-x));
    expectSame("abs", a, none, bitsOf(abs(p)), bitsOf(std::fabs(x)));
    // The hardware's double is the reference for the conversion out and also the input of the
    // conversion in, so an error in one direction does not disturb the check of the other.
    const double d = static_cast<double>(x);
    EXPECT_EQ(doubleBits(static_cast<double>(p)), doubleBits(d)) << "to double " << shown(a);
    expectSame("from double", a, none, bitsOf(SoftExtended(d)),
               bitsOf(static_cast<long double>(d)));
    // The C libraries' ldexp differ on a signalling NaN (Windows' keeps it):
    // the x87 is the reference for numbers only.
    if (!std::isnan(x))
        for (int k : {-20000, -16445, -64, -1, 1, 63, 20000})
            expectSame("ldexp", a, none, bitsOf(ldexp(p, k)), bitsOf(std::ldexp(x, k)));
    // Outside long long's range the hardware side has no defined result to compare with. Inside it
    // the two conversions differ: 1.5 gives 2 from llrint, which rounds to even, and 1 from the
    // cast, which truncates.
    if (std::isfinite(x) && std::fabs(x) < 0x1p62L) {
        EXPECT_EQ(llrint(p), std::llrint(x)) << "llrint " << shown(a);
        EXPECT_EQ(static_cast<long long>(p), static_cast<long long>(x))
            << "to integer " << shown(a);
    }
}

TEST(SoftExtended, DirectedOperandsGiveTheX87sBits) {
    const std::vector<X87Bits> values = directedOperands();
    for (X87Bits a : values) {
        checkUnary(a);
        for (X87Bits b : values)
            checkBinary(a, b);
        // Stops after the first operand that fails, since one fault would otherwise be reported
        // for a great many pairs.
        if (HasFailure())
            return;
    }
}

TEST(SoftExtended, RandomOperandsGiveTheX87sBits) {
    std::mt19937_64 random(24);
    for (int i = 0; i < 300000 && !HasFailure(); ++i) {
        const X87Bits a = randomOperand(random);
        X87Bits b = randomOperand(random);
        // Every third b takes a's exponent and differs from a only in low bits. With a shift of 60
        // at most the last four bits change, so a subtraction of equal signs cancels the 60
        // leading ones.
        if (i % 3 == 0) // near a: cancellation and ties
            b = make(random() & 1, a.signExponent & 0x7fff,
                     a.significand ^ (random() >> (random() % 64)));
        // With a shift of zero the exclusive or can flip bit 63, which must agree with the
        // exponent, so b is brought to canonical form before either side reads it.
        b = canonical(b);
        checkBinary(a, b);
        checkUnary(a);
    }
}

TEST(SoftExtended, DoublesComeInExactlyAndGoOutRounded) {
    std::mt19937_64 random(53);
    for (int i = 0; i < 100000; ++i) {
        // Any 64 random bits make a double, so subnormals, infinities and NaNs turn up as well;
        // about one pattern in 2048 has the exponent of the last two.
        std::uint64_t raw = random();
        double d = 0;
        std::memcpy(&d, &raw, 8);
        const SoftExtended p(d);
        // Through memory, as the x87 loads and stores it, not folded away.
        const volatile long double stored = d;
        const long double x = stored;
        const X87Bits hard = bitsOf(x);
        // For a NaN the loaded bits are not compared, only the double that comes back.
        if (!std::isnan(d)) {
            EXPECT_EQ(bitsOf(p), hard) << d;
        }
        const double back = static_cast<double>(p);
        EXPECT_EQ(doubleBits(back), doubleBits(static_cast<double>(x))) << d;
    }
}

TEST(SoftExtended, IntegersComeInExactly) {
    // A 64-bit significand holds each of these without rounding. The maximum needs 63 bits, more
    // than a double has, and the minimum has a magnitude of 2^63, which a long long cannot hold,
    // so it cannot simply be negated as one.
    const long long values[] = {0,
                                1,
                                -1,
                                2,
                                3,
                                100,
                                -15,
                                4294967297LL,
                                std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    for (long long v : values)
        EXPECT_EQ(bitsOf(SoftExtended(v)), bitsOf(static_cast<long double>(v))) << v;
    // 2^64 - 1 uses all 64 significand bits and exceeds the signed range, so it must be taken as
    // unsigned.
    EXPECT_EQ(bitsOf(SoftExtended(~0ull)), bitsOf(static_cast<long double>(~0ull)));
}

TEST(SoftExtended, LiteralsAreExact) {
    // The parts mean significand times 2^exponent, with the significand read as an integer, just
    // as in the hexadecimal literal beside it.
    constexpr SoftExtended ln2 = SoftExtended::fromParts(false, 0xB17217F7D1CF79ABu, -64);
    EXPECT_EQ(bitsOf(ln2), bitsOf(0xB17217F7D1CF79ABp-64L));
    EXPECT_EQ(bitsOf(0xB17217F7D1C00000p-70_ext), bitsOf(0xB17217F7D1C00000p-70L));
    // The minus sign is no part of the literal: it negates the finished value.
    EXPECT_EQ(bitsOf(-0xF5818B4D9C3E23FAp-128_ext), bitsOf(-0xF5818B4D9C3E23FAp-128L));
    // Short literals must have their digits shifted up until bit 63 is set, or the bits would
    // differ although the value agreed.
    EXPECT_EQ(bitsOf(0x1p-1_ext), bitsOf(0.5L));
    EXPECT_EQ(bitsOf(0x1.8p1_ext), bitsOf(3.0L));
    // 1e-6 has no finite binary expansion; the hexadecimal form names the 64-bit value that the
    // compiler rounds it to.
    EXPECT_EQ(bitsOf(0x8637BD05AF6C69B6p-83_ext), bitsOf(1e-6L));
    EXPECT_EQ(bitsOf(0xCC42299B2EF00287p-65_ext), bitsOf(0.39894228L));
}

// The exact expansion in %Le's form, against the C library's.
TEST(SoftExtended, ExactScientificWritesWhatPrintfWrites) {
    std::mt19937_64 random(7);
    std::vector<X87Bits> values = directedOperands();
    for (int i = 0; i < 1000; ++i)
        values.push_back(randomOperand(random));
    for (X87Bits b : values) {
        // Clears the sign, so only magnitudes are compared.
        b.signExponent &= 0x7fff;
        const long double x = hardwareValue(b);
        if (!std::isfinite(x) || x == 0)
            continue;
        for (int precision : {0, 17, 18, 80}) {
            // Beyond the requested digits the text needs a leading digit, a point, an exponent of
            // up to six characters and the terminator, which 32 covers.
            std::vector<char> text(precision + 32);
            std::snprintf(text.data(), text.size(), "%.*Le", precision, x);
            ASSERT_EQ(ExactScientific(softwareValue(b), precision), text.data()) << shown(b);
        }
    }
    // Every digit of the largest and the smallest value.
    for (X87Bits b : {make(false, 0x7ffe, AllOnes), make(false, 0, 1)}) {
        std::vector<char> text(17000);
        std::snprintf(text.data(), text.size(), "%.16500Le", hardwareValue(b));
        ASSERT_EQ(ExactScientific(softwareValue(b), 16500), text.data()) << shown(b);
    }
}

// The exact product in two parts, as Dekker's products and sums give it on
// the x87 (what ExtendedExp computes with the hardware's type).
TEST(SoftExtended, ExactProductIsDekkersOnTheX87) {
    // Multiplying by 2^32 + 1 and subtracting back rounds a to its upper 32 bits; lo is the
    // remainder. Products of such halves fit in 64 bits, which makes the error term below exact.
    const auto split = [](long double a, long double& hi, long double& lo) {
        const volatile long double scaled = 4294967297.0L * a;
        hi = scaled - (scaled - a);
        lo = a - hi;
    };
    std::mt19937_64 random(64);
    for (int i = 0; i < 200000; ++i) {
        X87Bits a = randomOperand(random);
        X87Bits b = randomOperand(random);
        if (i % 2 == 0) { // near 1, where ExtendedExp multiplies
            a.signExponent =
                static_cast<std::uint16_t>((a.signExponent & 0x8000) | (16383 - i % 100));
            b.signExponent =
                static_cast<std::uint16_t>((b.signExponent & 0x8000) | (16383 - i % 7));
            a.significand |= Top;
            b.significand |= Top;
        }
        const long double x = hardwareValue(a);
        const long double y = hardwareValue(b);
        long double xh = 0, xl = 0, yh = 0, yl = 0;
        split(x, xh, xl);
        split(y, yh, yl);
        const volatile long double product = x * y;
        // The order matters: the largest product cancels against the rounded one first, then the
        // cross terms and the smallest are added. Summed otherwise, the low bits would be rounded
        // away.
        const long double error = ((xh * yh - product) + xh * yl + xl * yh) + xl * yl;
        // Near the top of the range the split or the product overflows, and the error becomes
        // infinite or NaN; such pairs give no reference.
        if (!std::isfinite(error))
            continue;
        const ExactPair<SoftExtended> exact =
            SoftExtended::twoProduct(softwareValue(a), softwareValue(b));
        ASSERT_EQ(bitsOf(exact.high), bitsOf(static_cast<long double>(product)))
            << shown(a) << " " << shown(b);
        ASSERT_EQ(bitsOf(exact.low), bitsOf(error)) << shown(a) << " " << shown(b);
    }
}

// The exact sum in two parts, as Knuth's sums and differences give it on the
// x87.
TEST(SoftExtended, ExactSumIsKnuthsOnTheX87) {
    std::mt19937_64 random(65);
    int compared = 0;
    for (int i = 0; i < 300000; ++i) {
        const X87Bits a = randomOperand(random);
        X87Bits b = randomOperand(random);
        if (i % 2 == 0) { // near one another: carries, cancellation, ties
            // A gap of 0 to 69 places takes b from full overlap with a to lying wholly below a's
            // last bit.
            b.signExponent = static_cast<std::uint16_t>(
                (b.signExponent & 0x8000) |
                ((a.signExponent & 0x7fff) - static_cast<int>(random() % 70)));
            b.significand |= Top;
            b = canonical(b); // at the bottom of the range, without the integer bit
        }
        const volatile long double x = hardwareValue(a);
        const volatile long double y = hardwareValue(b);
        const volatile long double sum = x + y;
        // bPart is what the sum took in of b, aPart what it took in of a, and the error adds up
        // what each lost. It works whichever operand is larger. For 1 + 2^-64 the sum ties to 1,
        // bPart is 0, aPart is 1 and the error is 2^-64.
        const long double bPart = sum - x;
        const long double aPart = sum - bPart;
        const long double error = (x - aPart) + (y - bPart);
        if (!std::isfinite(error))
            continue;
        ++compared;
        const ExactPair<SoftExtended> exact =
            SoftExtended::twoSum(softwareValue(a), softwareValue(b));
        ASSERT_EQ(bitsOf(exact.high), bitsOf(static_cast<long double>(sum)))
            << shown(a) << " " << shown(b);
        ASSERT_EQ(bitsOf(exact.low), bitsOf(error)) << shown(a) << " " << shown(b);
    }
    // Guards against a test that passes because nearly every pair was skipped.
    EXPECT_GT(compared, 100000);
}

// Scaling by the exponent alone, where it applies, as the x87 multiplies by
// the power of two; it declines zeros, subnormals, infinities, NaNs and
// results beyond the normal range.
TEST(SoftExtended, ScalingANormalNumberIsTheX87sProductWithThePower) {
    std::mt19937_64 random(66);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const X87Bits a = randomOperand(random);
        const int exponent = static_cast<int>(random() % 32766) - 16382; // 2^exponent normal
        SoftExtended scaled;
        const bool applies = SoftExtended::scaleNormal(softwareValue(a), exponent, scaled);
        const int field = a.signExponent & 0x7fff;
        const int moved = field + exponent;
        // The moved exponent field must stay in 1 to 0x7ffe. From a field of 16383 an exponent of
        // 16383 gives 32766 and applies; from 16384 it gives 32767, the field of infinities, and
        // is declined.
        ASSERT_EQ(applies, field != 0 && field != 0x7fff && moved >= 1 && moved < 0x7fff)
            << shown(a) << " " << exponent;
        if (!applies)
            continue;
        ++compared;
        const volatile long double x = hardwareValue(a);
        // Both factors and the result are normal here, so the product is exact and the significand
        // must come through unchanged.
        const long double product = x * std::ldexp(1.0L, exponent);
        ASSERT_EQ(bitsOf(scaled), bitsOf(product)) << shown(a) << " " << exponent;
    }
    EXPECT_GT(compared, 50000);
}

#if KORVESSA_NATIVE_EXTENDED
// The inline rounding to an integer gives what llrint gives: at and near the
// halves, at the edge of its own range and beyond it, and on random values.
TEST(Extended, RoundingToAnIntegerIsLlrints) {
    const long double tie = 0.5L;
    // The neighbour below one half is 0.5 - 2^-65. Adding 0.5 to it ties and rounds to 1, so
    // rounding by adding a half and truncating would give 1 where llrint gives 0.
    const long double below = std::nextafter(tie, 0.0L);
    const long double above = std::nextafter(tie, 1.0L);
    std::vector<long double> values = {
        0.0L,     -0.0L,          1.0L,  -1.0L,  0x1p62L,
        -0x1p62L, 0x1p63L - 1024, 1e30L, -1e30L, std::numeric_limits<long double>::infinity()};
    // Even and odd wholes make ties go both ways: 2.5 gives 2 and 41.5 gives 42. At 2^61 two bits
    // are still left below the point, so a half is held exactly.
    for (const long double whole :
         {0.0L, 1.0L, 2.0L, 3.0L, 41.0L, 1048576.0L, 0x1p61L, 0x1p62L - 2})
        for (const long double part : {tie, below, above})
            for (const long double sign : {1.0L, -1.0L}) {
                values.push_back(sign * (whole + part));
                values.push_back(sign * (whole + 1 - part));
            }
    std::mt19937_64 random(77);
    for (int i = 0; i < 100000; ++i)
        values.push_back(hardwareValue(randomOperand(random)));
    // A 64-bit integer moved down by 0 to 69 places has that many fraction bits; a shift of one
    // leaves a single bit, so about half of those values are exact ties.
    for (int i = 0; i < 100000; ++i)
        values.push_back(
            std::ldexp(static_cast<long double>(random()), -static_cast<int>(random() % 70)) *
            ((random() & 1) != 0 ? 1 : -1));
    for (const long double x : values) {
        // Drops 1e30, infinity and the random values too large for a long long, for which llrint
        // defines no result.
        if (!std::isfinite(x) || std::fabs(x) >= 0x1p63L)
            continue;
        ASSERT_EQ(ExtendedRoundToInteger(x), std::llrint(x)) << static_cast<double>(x);
    }
}
#endif

} // namespace
