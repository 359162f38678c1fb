#include "core/distribution/ExtendedExpQuick.h"

#include "core/distribution/ExtendedExpQuick_data.h"

#include <cstdint>
#include <cstring>

namespace korvessa {

namespace {

// QuickExpLanes doubles side by side, every operation taken lane by lane:
// each lane sees exactly the operations one double would, in an order that
// lets the processor overlap the lanes (and the compiler put them in vector
// registers, with no other rounding).
struct Lanes {
    double lane[QuickExpLanes];

    Lanes() = default;
    // The same double in every lane.
    Lanes(double value) { // NOLINT: a constant enters an operation as a double does
        for (double& each : lane)
            each = value;
    }
};

// Inlined, so that lanes stay in registers rather than passing through memory.
#define KORVESSA_LANES_INLINE inline __attribute__((always_inline))

#define KORVESSA_LANEWISE(op)                                                                      \
    KORVESSA_LANES_INLINE Lanes operator op(const Lanes& a, const Lanes& b) {                      \
        Lanes result;                                                                              \
        for (int i = 0; i < QuickExpLanes; ++i)                                                    \
            result.lane[i] = a.lane[i] op b.lane[i];                                               \
        return result;                                                                             \
    }
KORVESSA_LANEWISE(+)
KORVESSA_LANEWISE(-)
KORVESSA_LANEWISE(*)
#undef KORVESSA_LANEWISE

KORVESSA_LANES_INLINE Lanes operator-(const Lanes& a) {
    Lanes result;
    for (int i = 0; i < QuickExpLanes; ++i)
        result.lane[i] = -a.lane[i];
    return result;
}

template <typename Real> using Pair = ExactPair<Real>;

// 2^exponent for a normal double.
double PowerOfTwo(int exponent) {
    const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The integer nearest to x (ties to even) for |x| < 2^51, by the processor's
// rounding of a sum: exact, and the same everywhere.
template <typename Real> KORVESSA_LANES_INLINE Real NearestInteger(Real x) {
    constexpr double Shifter = 0x1.8p52;
    return (x + Real(Shifter)) - Real(Shifter);
}

constexpr int ExponentBias = 16383;
constexpr std::uint16_t ExponentMask = 0x7fff;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// Whether x lies where the quick path works: |x| within 2^-900 and 2^13.
bool InQuickRange(ExtendedBits x) {
    const int biased = x.signExponent & ExponentMask;
    return biased >= ExponentBias - 900 && biased < ExponentBias + 13;
}

constexpr ExtendedBits One{ExponentBias, IntegerBit};

bool IsZero(ExtendedBits x) {
    return (x.signExponent & ExponentMask) == 0 && x.significand == 0;
}

// x (in the quick range) as the sum of two doubles, exactly: the top 53 bits
// of its significand and the 11 below.
Pair<double> PairOf(ExtendedBits x) {
    const int exponent = (x.signExponent & ExponentMask) - ExponentBias;
    const std::uint64_t significand = x.significand;
    const double sign = (x.signExponent & ~ExponentMask) != 0 ? -1.0 : 1.0;
    const double high = static_cast<double>(significand >> 11) * PowerOfTwo(exponent - 52);
    const double low = static_cast<double>(significand & 0x7ff) * PowerOfTwo(exponent - 63);
    return {sign * high, sign * low};
}

// x - n ln2/256 as a pair, within about 2^-92.
template <typename Real> KORVESSA_LANES_INLINE Pair<Real> Reduced(Pair<Real> x, Real n) {
    using namespace exp_quick_data;
    // Exact: n StepFirst is exact, and lies within a factor of two of x (or
    // is 0).
    const Real first = x.high - n * Real(StepFirst);
    const Pair<Real> reduced = KnuthTwoSum(first, -(n * Real(StepSecond)));
    const Real low = reduced.low + (x.low - n * Real(StepThird));
    return DekkerFastTwoSum(reduced.high, low);
}

// e^r - 1 as a pair, within about 2^-81, for |r| <= 2^-9.5.
template <typename Real> KORVESSA_LANES_INLINE Pair<Real> ExpMinusOne(Pair<Real> r) {
    using exp_quick_data::InverseFactorials;
    Pair<Real> square = DekkerTwoProduct(r.high, r.high);
    square.low = square.low + Real(2) * r.high * r.low;
    Real polynomial = InverseFactorials[4];
    for (int i = 3; i >= 0; --i)
        polynomial = Real(InverseFactorials[i]) + r.high * polynomial;
    const Real cubic = r.high * square.high * polynomial;
    const Pair<Real> firstTerms = DekkerFastTwoSum(r.high, square.high * Real(0.5));
    const Real rest = firstTerms.low + (r.low + (square.low * Real(0.5) + cubic));
    return DekkerFastTwoSum(firstTerms.high, rest);
}

// t (1 + e), t a table value, as a pair.
template <typename Real> KORVESSA_LANES_INLINE Pair<Real> TimesOnePlus(Pair<Real> t, Pair<Real> e) {
    Pair<Real> product = DekkerTwoProduct(t.high, e.high);
    product.low = product.low + (t.high * e.low + t.low * e.high);
    Pair<Real> sum = DekkerFastTwoSum(t.high, product.high);
    sum.low = sum.low + (t.low + product.low);
    return sum;
}

// The pair (high > 0) rounded to a 64-bit significand and scaled by 2^k;
// false where it lies too near a halfway point or just below a power of
// two.
bool RoundToExtended(Pair<double> v, int k, ExtendedBits& result) {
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
    // Into the binade below, where the places are finer, or above. The
    // step's sign goes either way by chance: the tests are combined without
    // branches.
    const bool below =
        (step < 0) & ((significand - IntegerBit < static_cast<std::uint64_t>(-step)) |
                      ((rounded == IntegerBit) & (fraction < 0)));
    const bool atPower = (step == 0) & (significand == IntegerBit) & (fraction < 0);
    const bool above = (step > 0) & (rounded < significand);
    if (below | atPower | above)
        return false;
    result = {static_cast<std::uint16_t>(exponent + k + ExponentBias), rounded};
    return true;
}

// The multiple of ln2/256 nearest to x: its count n, and n = 256 k + j.
struct Steps {
    int j;
    int k;
};
Steps StepsOf(double n) {
    const auto steps = static_cast<long long>(n);
    const int j = static_cast<int>(steps & 255);
    return {j, static_cast<int>((steps - j) / 256)};
}

} // namespace

// The lanes split as each of their doubles does.
template <> struct Splitter<Lanes> { static constexpr double value = Splitter<double>::value; };

bool QuickExtendedExp(ExtendedBits x, ExtendedBits& result) {
    if (IsZero(x)) {
        result = One;
        return true;
    }
    if (!InQuickRange(x))
        return false;
    const Pair<double> pair = PairOf(x);
    const double n = NearestInteger(pair.high * exp_quick_data::StepsPerUnit);
    const Steps steps = StepsOf(n);
    const exp_quick_data::DoublePair& power = exp_quick_data::PowersOfTwo[steps.j];
    const Pair<double> value =
        TimesOnePlus(Pair<double>{power.high, power.low}, ExpMinusOne(Reduced(pair, n)));
    return RoundToExtended(value, steps.k, result);
}

bool QuickExtendedExp(Extended x, Extended& result) {
    ExtendedBits bits{};
    if (!QuickExtendedExp(ExtendedBitsOf(x), bits))
        return false;
    result = ExtendedFromBits(bits);
    return true;
}

// Lanes whose argument lies outside the quick range compute e^0 alongside
// the others and are declined at the end.
void QuickExtendedExps(const ExtendedBits (&x)[QuickExpLanes],
                       ExtendedBits (&result)[QuickExpLanes], bool (&answered)[QuickExpLanes]) {
    Pair<Lanes> pair;
    Lanes n;
    for (int i = 0; i < QuickExpLanes; ++i) {
        const Pair<double> one = InQuickRange(x[i]) ? PairOf(x[i]) : Pair<double>{0, 0};
        pair.high.lane[i] = one.high;
        pair.low.lane[i] = one.low;
    }
    n = NearestInteger(pair.high * Lanes(exp_quick_data::StepsPerUnit));
    Pair<Lanes> table;
    Steps steps[QuickExpLanes];
    for (int i = 0; i < QuickExpLanes; ++i) {
        steps[i] = StepsOf(n.lane[i]);
        table.high.lane[i] = exp_quick_data::PowersOfTwo[steps[i].j].high;
        table.low.lane[i] = exp_quick_data::PowersOfTwo[steps[i].j].low;
    }
    const Pair<Lanes> value = TimesOnePlus(table, ExpMinusOne(Reduced(pair, n)));
    for (int i = 0; i < QuickExpLanes; ++i) {
        if (IsZero(x[i])) {
            result[i] = One;
            answered[i] = true;
            continue;
        }
        answered[i] = InQuickRange(x[i]) && RoundToExtended({value.high.lane[i], value.low.lane[i]},
                                                            steps[i].k, result[i]);
    }
}

} // namespace korvessa
