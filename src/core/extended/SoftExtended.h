// SoftExtended: the x87 80-bit extended format in software, for processors
// whose long double is another format (IEEE quad on 64-bit ARM Linux and on
// WebAssembly, double on others). It holds what the x87 holds (a 64-bit
// significand with an explicit integer bit, then the sign and a 15-bit
// exponent biased by 16383), and every operation gives the bits the x87
// gives at 64-bit precision control when rounding to nearest: the exact
// result rounded once, ties to even, with gradual underflow to subnormals and
// overflow to infinity. A NaN operand comes back quieted (of two NaNs, the
// quiet one, else the one with the larger significand); an invalid operation
// gives the x87's default NaN (negative, significand 0xC000000000000000).
//
// Only canonical values arise: the integer bit is set exactly when the
// exponent field is not 0. Flags and exceptions are not kept.
#pragma once

#include "core/extended/ErrorFree.h"
#include "core/extended/WideArithmetic.h"

#include <cstdint>
#include <cstring>

namespace korvessa {

class SoftExtended {
public:
    static constexpr int ExponentBias = 16383;
    static constexpr std::uint16_t ExponentMask = 0x7fff;
    static constexpr std::uint16_t SignBit = 0x8000;
    static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

    constexpr SoftExtended() = default;
    // Integers come in exactly.
    template <typename Integer> static constexpr SoftExtended fromInteger(Integer value) {
        return value < 0 ? fromMagnitude(true, 0 - static_cast<unsigned long long>(value))
                         : fromMagnitude(false, static_cast<unsigned long long>(value));
    }
    static constexpr SoftExtended fromMagnitude(bool negative, unsigned long long magnitude) {
        if (magnitude == 0)
            return SoftExtended();
        return fromParts(negative, magnitude, 0);
    }
    // significand * 2^exponent, exactly; the significand non-zero and the
    // value within the normal range.
    static constexpr SoftExtended fromParts(bool negative, std::uint64_t significand,
                                            int exponent) {
        const int shift = __builtin_clzll(significand);
        return fromBits(static_cast<std::uint16_t>((negative ? SignBit : 0) |
                                                   (exponent - shift + ExponentBias + 63)),
                        significand << shift);
    }
    static constexpr SoftExtended fromBits(std::uint16_t signExponent, std::uint64_t significand) {
        SoftExtended x;
        x.m_signExponent = signExponent;
        x.m_significand = significand;
        return x;
    }
    constexpr SoftExtended(int value) : SoftExtended(fromInteger(value)) {}
    constexpr SoftExtended(long value) : SoftExtended(fromInteger(value)) {}
    constexpr SoftExtended(long long value) : SoftExtended(fromInteger(value)) {}
    constexpr SoftExtended(unsigned value) : SoftExtended(fromMagnitude(false, value)) {}
    constexpr SoftExtended(unsigned long value) : SoftExtended(fromMagnitude(false, value)) {}
    constexpr SoftExtended(unsigned long long value) : SoftExtended(fromMagnitude(false, value)) {}
    // Exact, as the x87 loads a double (a signalling NaN comes in quieted).
    SoftExtended(double value);

    static constexpr SoftExtended infinity(bool negative = false) {
        return fromBits(static_cast<std::uint16_t>((negative ? SignBit : 0) | ExponentMask),
                        IntegerBit);
    }
    static constexpr SoftExtended defaultNaN() {
        return fromBits(SignBit | ExponentMask, IntegerBit | QuietBit);
    }

    constexpr std::uint16_t signExponent() const { return m_signExponent; }
    constexpr std::uint64_t significand() const { return m_significand; }
    constexpr bool negative() const { return (m_signExponent & SignBit) != 0; }
    constexpr int biasedExponent() const { return m_signExponent & ExponentMask; }
    constexpr bool isNaN() const {
        return biasedExponent() == ExponentMask && (m_significand << 1) != 0;
    }
    constexpr bool isInfinite() const {
        return biasedExponent() == ExponentMask && (m_significand << 1) == 0;
    }
    constexpr bool isFinite() const { return biasedExponent() != ExponentMask; }
    constexpr bool isZero() const { return isFinite() && m_significand == 0; }

    // Rounded to nearest, ties to even, as the x87 stores a double.
    explicit operator double() const;
    // Cut toward zero, as C++ converts to an integer (within its range).
    explicit operator long long() const;
    explicit operator int() const { return static_cast<int>(static_cast<long long>(*this)); }

    constexpr SoftExtended operator-() const {
        return fromBits(static_cast<std::uint16_t>(m_signExponent ^ SignBit), m_significand);
    }
    friend constexpr SoftExtended abs(SoftExtended x) {
        return fromBits(static_cast<std::uint16_t>(x.m_signExponent & ExponentMask),
                        x.m_significand);
    }

    KORVESSA_SOFT_INLINE friend SoftExtended operator+(SoftExtended a, SoftExtended b) {
        if (isQuick(a) && isQuick(b))
            return addQuick(a, b);
        return addAny(a, b);
    }
    KORVESSA_SOFT_INLINE friend SoftExtended operator-(SoftExtended a, SoftExtended b) {
        if (isQuick(a) && isQuick(b))
            return addQuick(a, -b);
        if (a.isNaN() || b.isNaN())
            return propagateNaN(a, b);
        return addAny(a, -b);
    }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend bool operator==(SoftExtended a, SoftExtended b) {
        if (a.isNaN() || b.isNaN())
            return false;
        if (a.isZero() && b.isZero())
            return true;
        return a.m_signExponent == b.m_signExponent && a.m_significand == b.m_significand;
    }
    friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend bool operator<(SoftExtended a, SoftExtended b) {
        if (a.isNaN() || b.isNaN() || (a.isZero() && b.isZero()))
            return false;
        if (a.negative() != b.negative())
            return a.negative();
        return a.negative() ? magnitudeLess(b, a) : magnitudeLess(a, b);
    }
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

    // The square root, correctly rounded.
    friend SoftExtended sqrt(SoftExtended x);
    // x * 2^exponent, rounded once.
    friend SoftExtended ldexp(SoftExtended x, int exponent);
    // The nearest integer, ties to even; outside the range of long long (and
    // for a NaN) the x87's integer indefinite, the lowest long long.
    friend long long llrint(SoftExtended x);

private:
    // Rounds W * 2^(biased - bias - 127) (W with its top bit set, or 0), and
    // anything below W when sticky, to the format.
    static SoftExtended roundAndPack(bool negative, int biased, SoftExtendedWide wide,
                                     bool sticky) {
        if (biased <= 0) {
            const int shift = 1 - biased;
            if (shift >= 128) {
                sticky = sticky || wide != 0;
                wide = 0;
            } else {
                sticky = sticky || (wide << (128 - shift)) != 0;
                wide >>= shift;
            }
            biased = 0;
        }
        auto kept = static_cast<std::uint64_t>(wide >> 64);
        const auto rest = static_cast<std::uint64_t>(wide);
        const bool half = (rest >> 63) != 0;
        if (half && ((rest << 1) != 0 || sticky || (kept & 1) != 0)) {
            ++kept;
            if (kept == 0) {
                kept = IntegerBit;
                ++biased;
            } else if (biased == 0 && (kept & IntegerBit) != 0) {
                biased = 1;
            }
        }
        if (biased >= ExponentMask)
            return infinity(negative);
        return fromBits(static_cast<std::uint16_t>((negative ? SignBit : 0) | biased), kept);
    }

    // A finite, non-zero value as significand (top bit set) * 2^(biased - bias
    // - 63); biased may be 0 or below for a subnormal.
    struct Unpacked {
        bool negative;
        int biased;
        std::uint64_t significand;
    };
    constexpr Unpacked unpack() const {
        const int biased = biasedExponent();
        if (biased != 0)
            return {negative(), biased, m_significand};
        const int shift = __builtin_clzll(m_significand);
        return {negative(), 1 - shift, m_significand << shift};
    }

    static SoftExtended propagateNaN(SoftExtended a, SoftExtended b);

public:
    // x * x for a double x, rounded once: the bits SoftExtended(x) *
    // SoftExtended(x) gives, at a small part of the cost where x is a normal
    // double (whose square always lies well inside the format's range).
    KORVESSA_SOFT_INLINE static SoftExtended squareOf(double x) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
        if (exponent == 0 || exponent == 0x7ff) {
            const SoftExtended value = x;
            return value * value;
        }
        const std::uint64_t significand = (bits << 11) | IntegerBit;
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        MultiplyWide(significand, significand, high, low);
        return roundProduct(false, 2 * (exponent - 1023) + ExponentBias, high, low);
    }

private:
    // A product of two significands (high and low, 128 bits) in units of
    // 2^(biased - bias - 126), rounded: shifted left by one place where its
    // top bit is clear, which happens by chance, so without a branch.
    KORVESSA_SOFT_INLINE static SoftExtended roundProduct(bool negative, int biased,
                                                          std::uint64_t high, std::uint64_t low) {
        const bool top = (high & IntegerBit) != 0;
        const std::uint64_t shiftedHigh = (high << 1) | (low >> 63);
        return roundQuick(negative, biased + (top ? 1 : 0), top ? high : shiftedHigh,
                          top ? low : low << 1);
    }

public:
    // a + b rounded to the format and then to a double, the bits
    // double(SoftExtended(a) + b) has, by the processor's own double sum and
    // its exact error (Knuth's): the double sum is nearest to a + b, and the
    // two roundings differ from it only when the first lands on the halfway
    // point between two doubles (the error at least half a unit of the sum's
    // last place less half a unit of the format's) and the sum's last bit is
    // odd, the tie then going to the even neighbour toward a + b. Sums that
    // are not normal doubles far from the smallest go through the format.
    static double sumToDouble(double a, double b) {
        const auto [sum, error] = KnuthTwoSum(a, b);
        if (error == 0)
            return sum;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &sum, sizeof bits);
        const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
        if (exponent < 64 || exponent == 0x7ff || error != error)
            return static_cast<double>(SoftExtended(a) + SoftExtended(b));
        if ((bits & 1) == 0)
            return sum;
        // The error in units of the sum's last place, exactly.
        const std::uint64_t scaleBits = static_cast<std::uint64_t>(2046 + 52 - exponent) << 52;
        double scale = 0;
        std::memcpy(&scale, &scaleBits, sizeof scale);
        const double units = error * scale;
        constexpr double Tie = 0.5 - 0x1p-12;
        if (units < Tie && units > -Tie)
            return sum;
        bits += (units > 0) == ((bits >> 63) == 0) ? 1 : std::uint64_t(-1);
        double toward = 0;
        std::memcpy(&toward, &bits, sizeof toward);
        return toward;
    }

    // x * 2^exponent where both x and the result are normal numbers: the
    // exponent field alone moves, exactly as the product with the power of
    // two would give it; false otherwise (zeros, subnormals, infinities, NaNs,
    // and results beyond the normal range).
    KORVESSA_SOFT_INLINE static bool scaleNormal(SoftExtended x, int exponent,
                                                 SoftExtended& scaled) {
        const int biased = x.biasedExponent();
        const int moved = biased + exponent;
        if (biased == 0 || biased == ExponentMask || moved < 1 || moved >= ExponentMask)
            return false;
        scaled = fromBits(static_cast<std::uint16_t>((x.m_signExponent & SignBit) | moved),
                          x.m_significand);
        return true;
    }

private:
    // |a| < |b| for finite values.
    static constexpr bool magnitudeLess(SoftExtended a, SoftExtended b) {
        const int ea = a.biasedExponent();
        const int eb = b.biasedExponent();
        return ea != eb ? ea < eb : a.m_significand < b.m_significand;
    }

    static int leadingZeros(SoftExtendedWide wide) {
        const auto high = static_cast<std::uint64_t>(wide >> 64);
        return high != 0 ? __builtin_clzll(high)
                         : 64 + __builtin_clzll(static_cast<std::uint64_t>(wide));
    }

    static SoftExtended addSpecial(SoftExtended a, SoftExtended b) {
        if (a.isNaN() || b.isNaN())
            return propagateNaN(a, b);
        if (a.isInfinite() && b.isInfinite() && a.negative() != b.negative())
            return defaultNaN();
        return a.isInfinite() ? a : b;
    }

    // Exponent fields between which sums and products need neither
    // subnormal results nor overflow checked: the quick paths below.
    static constexpr int QuickLowest = 130;
    static constexpr int QuickHighest = ExponentMask - 3;

    // Rounds significand and the 64 bits below it (the first of them the
    // half, the others sticky) to nearest, ties to even, for an exponent
    // field well inside the range.
    KORVESSA_SOFT_INLINE static SoftExtended
    roundQuick(bool negative, int biased, std::uint64_t significand, std::uint64_t below) {
        significand += roundsUp(below >> 63, (below << 1) | (significand & 1));
        if (significand == 0) { // carried out of the top: the next power of two
            significand = IntegerBit;
            ++biased;
        }
        return fromBits(static_cast<std::uint16_t>((negative ? SignBit : 0) | biased), significand);
    }

    // 1 where a value rounds up to nearest, ties to even: the first bit
    // below it (half) is set and so is any bit further below or its own last
    // bit (nonzero otherwise). Worked out without a branch, which would go
    // either way by chance for the values the program computes.
    KORVESSA_SOFT_INLINE static std::uint64_t roundsUp(std::uint64_t half,
                                                       std::uint64_t stickyOrOdd) {
        return half & static_cast<std::uint64_t>(stickyOrOdd != 0);
    }

    // An exact result of (kept * 2^64 + rest) units of 2^(biased - bias -
    // 127), kept's top bit set, as high + low: high rounded to nearest, ties
    // to even, and low what remains (+0 when nothing does).
    KORVESSA_SOFT_INLINE static void splitExact(bool negative, int biased, std::uint64_t kept,
                                                std::uint64_t rest, SoftExtended& high,
                                                SoftExtended& low) {
        const int unit = biased - ExponentBias - 127;
        const bool up = (rest >> 63) != 0 && ((rest << 1) != 0 || (kept & 1) != 0);
        const std::uint64_t remainder = up ? 0 - rest : rest;
        if (up && ++kept == 0) {
            kept = IntegerBit;
            ++biased;
        }
        high = fromBits(static_cast<std::uint16_t>((negative ? SignBit : 0) | biased), kept);
        low = remainder == 0 ? SoftExtended() : fromParts(negative != up, remainder, unit);
    }

    // a * b exactly as high + low, high the product rounded (what a * b
    // gives) and low what remains (+0 when nothing does), where Dekker's
    // product is exact; false otherwise. Error-free transformations built
    // of the basic operations give the same two values, at many times the
    // cost.
    static bool exactProduct(SoftExtended a, SoftExtended b, SoftExtended& high,
                             SoftExtended& low) {
        const int ea = a.biasedExponent();
        const int eb = b.biasedExponent();
        int biased = ea + eb - ExponentBias;
        // Within the range where Dekker's split (times 2^32 + 1) cannot
        // overflow and none of his partial products underflows.
        constexpr int SplitHighest = ExponentMask - 40;
        if (ea == 0 || eb == 0 || ea > SplitHighest || eb > SplitHighest ||
            biased < 2 * QuickLowest || biased > QuickHighest)
            return false;
        const bool negative = a.negative() != b.negative();
        std::uint64_t kept = 0;
        std::uint64_t rest = 0;
        MultiplyWide(a.m_significand, b.m_significand, kept, rest);
        if ((kept & IntegerBit) != 0) {
            ++biased;
        } else {
            kept = (kept << 1) | (rest >> 63);
            rest <<= 1;
        }
        splitExact(negative, biased, kept, rest, high, low);
        return true;
    }

    // a + b exactly as high + low, high the sum rounded (what a + b gives)
    // and low what remains (+0 when nothing does), for |a| >= |b|, both far
    // inside the range and at most 62 places apart; false otherwise.
    // Knuth's and Dekker's sums of the basic operations give the same two
    // values.
    static bool exactSum(SoftExtended a, SoftExtended b, SoftExtended& high, SoftExtended& low) {
        const int ea = a.biasedExponent();
        const int distance = ea - b.biasedExponent();
        if (!isQuick(a) || !isQuick(b) || ea < QuickLowest + 128 || distance < 0 || distance > 62)
            return false;
        // a is (significand << 63) units of 2^(ea - bias - 126); b's bits all
        // fit above the lowest.
        const SoftExtendedWide larger = static_cast<SoftExtendedWide>(a.m_significand) << 63;
        const SoftExtendedWide smaller =
            (static_cast<SoftExtendedWide>(b.m_significand) << 63) >> distance;
        const bool negative = a.negative();
        SoftExtendedWide sum = negative == b.negative() ? larger + smaller : larger - smaller;
        if (sum == 0) {
            high = SoftExtended();
            low = SoftExtended();
            return true;
        }
        const int shift = leadingZeros(sum);
        sum <<= shift;
        splitExact(negative, ea + 1 - shift, static_cast<std::uint64_t>(sum >> 64),
                   static_cast<std::uint64_t>(sum), high, low);
        return true;
    }

public:
    // The error-free sum and product (ErrorFree.h): the same two values as
    // Knuth's and Dekker's transformations of the basic operations, from
    // the exact result at hand where it applies, at a small part of the
    // cost; the transformations elsewhere.
    static ExactPair<SoftExtended> twoSum(SoftExtended a, SoftExtended b);
    // For |a| >= |b|.
    static ExactPair<SoftExtended> fastTwoSum(SoftExtended a, SoftExtended b);
    static ExactPair<SoftExtended> twoProduct(SoftExtended a, SoftExtended b);

private:
    // Finite, non-zero and far from both ends of the range: the quick paths.
    static constexpr bool isQuick(SoftExtended x) {
        return static_cast<unsigned>(x.biasedExponent() - QuickLowest) <=
               static_cast<unsigned>(QuickHighest - QuickLowest);
    }

    static SoftExtended addAny(SoftExtended a, SoftExtended b) {
        if (!a.isFinite() || !b.isFinite())
            return addSpecial(a, b);
        if (b.m_significand == 0) {
            if (a.m_significand != 0)
                return a;
            return a.negative() && b.negative() ? a : SoftExtended();
        }
        if (a.m_significand == 0)
            return b;
        if (magnitudeLess(a, b)) {
            const SoftExtended larger = b;
            b = a;
            a = larger;
        }
        if (isQuick(a) && b.biasedExponent() != 0)
            return addQuick(a, b);
        return addWide(a, b);
    }

    // a and b normal, the larger of them (in magnitude) isQuick.
    KORVESSA_SOFT_INLINE static SoftExtended addQuick(SoftExtended a, SoftExtended b) {
        if (magnitudeLess(a, b)) {
            const SoftExtended larger = b;
            b = a;
            a = larger;
        }
        const int biased = a.biasedExponent();
        // b's significand shifted right by the distance: high word, and the
        // 64 bits below it with one bit standing for all that falls further.
        const int distance = biased - b.biasedExponent();
        std::uint64_t high = b.m_significand;
        std::uint64_t low = 0;
        if (static_cast<unsigned>(distance - 1) < 63) { // the usual case first
            low = high << (64 - distance);
            high >>= distance;
        } else if (distance >= 128) {
            high = 0;
            low = 1;
        } else if (distance > 64) {
            low = (high >> (distance - 64)) | ((high << (128 - distance)) != 0 ? 1 : 0);
            high = 0;
        } else if (distance == 64) {
            low = high;
            high = 0;
        }
        if (a.negative() == b.negative()) {
            std::uint64_t sum = a.m_significand + high;
            if (sum >= a.m_significand)
                return roundQuick(a.negative(), biased, sum, low);
            // The carry: one place to the right, the bit that falls off kept.
            low = (low >> 1) | (low & 1) | (sum << 63);
            sum = (sum >> 1) | IntegerBit;
            return roundQuick(a.negative(), biased + 1, sum, low);
        }
        std::uint64_t differenceLow = 0 - low;
        std::uint64_t difference = a.m_significand - high - (low != 0 ? 1 : 0);
        if (difference == 0 && differenceLow == 0)
            return SoftExtended();
        int shift = 0;
        if (difference == 0) {
            shift = 64;
            difference = differenceLow;
            differenceLow = 0;
        }
        const int more = __builtin_clzll(difference);
        if (more != 0) {
            difference = (difference << more) | (differenceLow >> (64 - more));
            differenceLow <<= more;
        }
        return roundQuick(a.negative(), biased - shift - more, difference, differenceLow);
    }

    // Any two finite, non-zero values, the first of the larger magnitude: in
    // 128 bits, through the general rounding.
    static SoftExtended addWide(SoftExtended a, SoftExtended b) {
        const Unpacked x = a.unpack();
        const Unpacked y = b.unpack();
        const int distance = x.biased - y.biased;
        const SoftExtendedWide larger = static_cast<SoftExtendedWide>(x.significand) << 63;
        SoftExtendedWide smaller = static_cast<SoftExtendedWide>(y.significand) << 63;
        // Bits shifted out below the 127th only ever decide the rounding:
        // one bit stands for them all.
        if (distance >= 127) {
            smaller = 1;
        } else if (distance > 0) {
            const bool lost = (smaller << (128 - distance)) != 0;
            smaller = (smaller >> distance) | (lost ? 1 : 0);
        }
        SoftExtendedWide sum = x.negative == y.negative ? larger + smaller : larger - smaller;
        if (sum == 0)
            return SoftExtended();
        const int shift = leadingZeros(sum);
        sum <<= shift;
        return roundAndPack(x.negative, x.biased + 1 - shift, sum, false);
    }

    std::uint64_t m_significand = 0;
    std::uint16_t m_signExponent = 0;
};

// Veltkamp's splitter of the 64-bit significand, 2^32 + 1.
template <> struct Splitter<SoftExtended> {
    static constexpr SoftExtended value = SoftExtended::fromMagnitude(false, 0x100000001u);
};

inline ExactPair<SoftExtended> SoftExtended::twoSum(SoftExtended a, SoftExtended b) {
    if (magnitudeLess(a, b)) {
        const SoftExtended larger = b;
        b = a;
        a = larger;
    }
    ExactPair<SoftExtended> exact{};
    if (exactSum(a, b, exact.high, exact.low))
        return exact;
    // Dekker's three operations, the larger first: an error of zero is +0,
    // as Knuth's is.
    const SoftExtended sum = a + b;
    const SoftExtended error = b - (sum - a);
    return {sum, error.isZero() ? SoftExtended() : error};
}

inline ExactPair<SoftExtended> SoftExtended::fastTwoSum(SoftExtended a, SoftExtended b) {
    ExactPair<SoftExtended> exact{};
    if (!magnitudeLess(a, b) && exactSum(a, b, exact.high, exact.low))
        return exact;
    return DekkerFastTwoSum(a, b);
}

inline ExactPair<SoftExtended> SoftExtended::twoProduct(SoftExtended a, SoftExtended b) {
    ExactPair<SoftExtended> exact{};
    if (exactProduct(a, b, exact.high, exact.low))
        return exact;
    return DekkerTwoProduct(a, b);
}

inline SoftExtended::SoftExtended(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto sign = static_cast<std::uint16_t>((bits >> 63) != 0 ? SignBit : 0);
    const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (static_cast<unsigned>(exponent - 1) < 0x7fe) { // a normal number, the usual case
        m_signExponent = static_cast<std::uint16_t>(sign | (exponent - 1023 + ExponentBias));
        m_significand = IntegerBit | (fraction << 11);
    } else if (exponent == 0x7ff) {
        m_signExponent = static_cast<std::uint16_t>(sign | ExponentMask);
        m_significand = IntegerBit | (fraction << 11) | (fraction != 0 ? QuietBit : 0);
    } else if (fraction != 0) {
        const int shift = __builtin_clzll(fraction);
        m_signExponent = static_cast<std::uint16_t>(sign | (ExponentBias + 63 - 1074 - shift));
        m_significand = fraction << shift;
    } else {
        m_signExponent = sign;
    }
}

inline SoftExtended::operator double() const {
    const std::uint64_t sign = negative() ? std::uint64_t{1} << 63 : 0;
    std::uint64_t bits = sign;
    const int normalExponent = biasedExponent() - ExponentBias + 1023;
    if (normalExponent >= 1 && normalExponent < 0x7ff) {
        // A normal double, or the largest rounded up to infinity: the usual
        // case, first.
        std::uint64_t kept = m_significand >> 11;
        kept += roundsUp((m_significand >> 10) & 1, (m_significand & 0x3ff) | (kept & 1));
        kept += static_cast<std::uint64_t>(normalExponent - 1) << 52;
        if (kept >= std::uint64_t{0x7ff} << 52)
            kept = std::uint64_t{0x7ff} << 52;
        bits |= kept;
    } else if (!isFinite()) {
        bits |= std::uint64_t{0x7ff} << 52;
        if (isNaN())
            bits |=
                (std::uint64_t{1} << 51) | ((m_significand >> 11) & ((std::uint64_t{1} << 52) - 1));
    } else if (m_significand != 0) {
        const Unpacked x = unpack();
        int exponent = x.biased - ExponentBias + 1023;
        if (exponent >= 0x7ff)
            exponent = 0x7ff;
        std::uint64_t kept = 0;
        bool half = false;
        bool rest = false;
        if (exponent == 0x7ff) {
            kept = std::uint64_t{1} << 52; // infinity, below
        } else if (exponent >= 1) {
            kept = x.significand >> 11;
            half = ((x.significand >> 10) & 1) != 0;
            rest = (x.significand & 0x3ff) != 0;
        } else {
            const int shift = 12 - exponent;
            kept = shift < 64 ? x.significand >> shift : 0;
            half = shift <= 64 && ((x.significand >> (shift - 1)) & 1) != 0;
            rest = shift > 64 || (x.significand & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
            exponent = 0;
        }
        if (half && (rest || (kept & 1) != 0))
            ++kept;
        // kept holds the integer bit for a normal number: adding the
        // exponent above it carries a rounding into the next binade.
        if (exponent >= 1)
            kept += static_cast<std::uint64_t>(exponent - 1) << 52;
        if (kept >= std::uint64_t{0x7ff} << 52)
            kept = std::uint64_t{0x7ff} << 52;
        bits |= kept;
    }
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

KORVESSA_SOFT_INLINE SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative() != b.negative();
    if (SoftExtended::isQuick(a) && SoftExtended::isQuick(b)) {
        const int sum = a.biasedExponent() + b.biasedExponent() - SoftExtended::ExponentBias;
        if (sum >= SoftExtended::QuickLowest && sum <= SoftExtended::QuickHighest) {
            std::uint64_t high = 0;
            std::uint64_t low = 0;
            MultiplyWide(a.m_significand, b.m_significand, high, low);
            return SoftExtended::roundProduct(negative, sum, high, low);
        }
    }
    if (!a.isFinite() || !b.isFinite()) {
        if (a.isNaN() || b.isNaN())
            return SoftExtended::propagateNaN(a, b);
        if (a.isZero() || b.isZero())
            return SoftExtended::defaultNaN();
        return SoftExtended::infinity(negative);
    }
    if (a.m_significand == 0 || b.m_significand == 0)
        return SoftExtended::fromBits(negative ? SoftExtended::SignBit : 0, 0);
    const int ea = a.biasedExponent();
    const int eb = b.biasedExponent();
    const int sum = ea + eb - SoftExtended::ExponentBias;
    if (ea != 0 && eb != 0 && sum >= SoftExtended::QuickLowest &&
        sum <= SoftExtended::QuickHighest) {
        const SoftExtendedWide product =
            static_cast<SoftExtendedWide>(a.m_significand) * b.m_significand;
        auto high = static_cast<std::uint64_t>(product >> 64);
        auto low = static_cast<std::uint64_t>(product);
        if ((high & SoftExtended::IntegerBit) != 0)
            return SoftExtended::roundQuick(negative, sum + 1, high, low);
        high = (high << 1) | (low >> 63);
        return SoftExtended::roundQuick(negative, sum, high, low << 1);
    }
    const SoftExtended::Unpacked x = a.unpack();
    const SoftExtended::Unpacked y = b.unpack();
    SoftExtendedWide product = static_cast<SoftExtendedWide>(x.significand) * y.significand;
    const int shift = (product >> 127) != 0 ? 0 : 1;
    product <<= shift;
    return SoftExtended::roundAndPack(
        negative, x.biased + y.biased - SoftExtended::ExponentBias + 1 - shift, product, false);
}

} // namespace korvessa
