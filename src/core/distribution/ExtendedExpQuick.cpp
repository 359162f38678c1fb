#include "core/distribution/ExtendedExpQuick.h"

#include "core/distribution/ExtendedExpQuick_data.h"

#include <cstdint>
#include <cstring>

namespace korvessa {

namespace {

using exp_quick_data::DoublePair;

// a + b exactly (Knuth).
DoublePair TwoSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

// a + b exactly, for |a| >= |b| (Dekker).
DoublePair FastTwoSum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a split into two halves of 26 bits each, whose products are exact
// (Veltkamp).
DoublePair Split(double a) {
    constexpr double Splitter = 0x1p27 + 1;
    const double scaled = Splitter * a;
    const double high = scaled - (scaled - a);
    return {high, a - high};
}

// a * b exactly (Dekker), without fused multiply-add.
DoublePair TwoProduct(double a, double b) {
    const double product = a * b;
    const DoublePair x = Split(a);
    const DoublePair y = Split(b);
    return {product,
            ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low};
}

// 2^exponent for a normal double.
double PowerOfTwo(int exponent) {
    const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The integer nearest to x (ties to even) for |x| < 2^51, by the processor's
// rounding of a sum: exact, and the same everywhere.
double NearestInteger(double x) {
    constexpr double Shifter = 0x1.8p52;
    return (x + Shifter) - Shifter;
}

constexpr int ExponentBias = 16383;
constexpr std::uint16_t ExponentMask = 0x7fff;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// x (|x| within 2^-900 and 2^13) as the sum of two doubles, exactly: the top
// 53 bits of its significand and the 11 below.
DoublePair PairOf(ExtendedBits x) {
    const int exponent = (x.signExponent & ExponentMask) - ExponentBias;
    const std::uint64_t significand = x.significand;
    const double sign = (x.signExponent & ~ExponentMask) != 0 ? -1.0 : 1.0;
    const double high = static_cast<double>(significand >> 11) * PowerOfTwo(exponent - 52);
    const double low = static_cast<double>(significand & 0x7ff) * PowerOfTwo(exponent - 63);
    return {sign * high, sign * low};
}

// x - n ln2/256 as a pair, within about 2^-92.
DoublePair Reduced(DoublePair x, double n) {
    using namespace exp_quick_data;
    // Exact: n StepFirst is exact, and lies within a factor of two of x (or
    // is 0).
    const double first = x.high - n * StepFirst;
    const DoublePair reduced = TwoSum(first, -(n * StepSecond));
    const double low = reduced.low + (x.low - n * StepThird);
    return FastTwoSum(reduced.high, low);
}

// e^r - 1 as a pair, within about 2^-81, for |r| <= 2^-9.5.
DoublePair ExpMinusOne(DoublePair r) {
    using exp_quick_data::InverseFactorials;
    DoublePair square = TwoProduct(r.high, r.high);
    square.low += 2 * r.high * r.low;
    double polynomial = InverseFactorials[4];
    for (int i = 3; i >= 0; --i)
        polynomial = InverseFactorials[i] + r.high * polynomial;
    const double cubic = r.high * square.high * polynomial;
    const DoublePair firstTerms = FastTwoSum(r.high, square.high * 0.5);
    const double rest = firstTerms.low + (r.low + (square.low * 0.5 + cubic));
    return FastTwoSum(firstTerms.high, rest);
}

// t (1 + e), t a table value, as a pair.
DoublePair TimesOnePlus(DoublePair t, DoublePair e) {
    DoublePair product = TwoProduct(t.high, e.high);
    product.low += t.high * e.low + t.low * e.high;
    DoublePair sum = FastTwoSum(t.high, product.high);
    sum.low += t.low + product.low;
    return sum;
}

// The pair (high > 0) rounded to a 64-bit significand and scaled by 2^k;
// false where it lies too near a halfway point or just below a power of
// two.
bool RoundToExtended(DoublePair v, int k, Extended& result) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v.high, sizeof bits);
    const int exponent = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t significand =
        ((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) << 11;
    // The low part in units of the last place of a 64-bit significand in
    // high's binade: exact, and below 2^12 in magnitude.
    const double units = v.low * PowerOfTwo(63 - exponent);
    const double whole = NearestInteger(units);
    const double fraction = units - whole;
    const double fromHalfway = (fraction < 0 ? -fraction : fraction) - 0.5;
    constexpr double Margin = 0x1p-10;
    if (fromHalfway > -Margin && fromHalfway < Margin)
        return false;
    const auto step = static_cast<std::int64_t>(whole);
    std::uint64_t rounded = significand + static_cast<std::uint64_t>(step);
    if (step < 0 && (significand - IntegerBit < static_cast<std::uint64_t>(-step) ||
                     (rounded == IntegerBit && fraction < 0)))
        return false; // into the binade below, where the places are finer
    if (step == 0 && significand == IntegerBit && fraction < 0)
        return false;
    if (step > 0 && rounded < significand)
        return false; // into the binade above
    result = ExtendedFromBits({static_cast<std::uint16_t>(exponent + k + ExponentBias), rounded});
    return true;
}

} // namespace

bool QuickExtendedExp(Extended argument, Extended& result) {
    const ExtendedBits x = ExtendedBitsOf(argument);
    const int biased = x.signExponent & ExponentMask;
    if (biased == 0 && x.significand == 0) {
        result = 1;
        return true;
    }
    if (biased < ExponentBias - 900 || biased >= ExponentBias + 13)
        return false;
    const DoublePair pair = PairOf(x);
    const double n = NearestInteger(pair.high * exp_quick_data::StepsPerUnit);
    const auto steps = static_cast<long long>(n);
    const int j = static_cast<int>(steps & 255);
    const int k = static_cast<int>((steps - j) / 256);
    const DoublePair value =
        TimesOnePlus(exp_quick_data::PowersOfTwo[j], ExpMinusOne(Reduced(pair, n)));
    return RoundToExtended(value, k, result);
}

} // namespace korvessa
