// Error-free transformations: the sum or the product of two values as the
// value rounded (what the operation gives) and the exact rest, both of the
// same type, without fused multiply-add. Written once for any type with the
// basic operations rounded to nearest: double, several doubles side by side,
// and Extended (whose software form takes shortcuts to the same two values,
// core/extended/Extended.h).
#pragma once

namespace korvessa {

// Inlined where they are used, so that their operands stay in registers
// (several doubles side by side would otherwise pass through memory).
#define KORVESSA_EXACT_INLINE inline __attribute__((always_inline))

// A value held as the unevaluated sum of two, |low| at most half a unit in
// the last place of high.
template <typename Real> struct ExactPair {
    Real high;
    Real low;
};

// 2^ceil(p/2) + 1 for a significand of p bits: Veltkamp's split by it
// gives two halves whose products are exact. Each type names its own.
template <typename Real> struct Splitter;
template <> struct Splitter<double> { static constexpr double value = 0x1p27 + 1; };

// a + b exactly, for any a and b (Knuth).
template <typename Real> KORVESSA_EXACT_INLINE ExactPair<Real> KnuthTwoSum(Real a, Real b) {
    const Real sum = a + b;
    const Real bPart = sum - a;
    const Real aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

// a + b exactly, for |a| >= |b| (Dekker).
template <typename Real> KORVESSA_EXACT_INLINE ExactPair<Real> DekkerFastTwoSum(Real a, Real b) {
    const Real sum = a + b;
    return {sum, b - (sum - a)};
}

// a split into two halves whose products are exact (Veltkamp).
template <typename Real> KORVESSA_EXACT_INLINE ExactPair<Real> VeltkampSplit(Real a) {
    const Real scaled = Real(Splitter<Real>::value) * a;
    const Real high = scaled - (scaled - a);
    return {high, a - high};
}

// a * b exactly (Dekker).
template <typename Real> KORVESSA_EXACT_INLINE ExactPair<Real> DekkerTwoProduct(Real a, Real b) {
    const Real product = a * b;
    const ExactPair<Real> x = VeltkampSplit(a);
    const ExactPair<Real> y = VeltkampSplit(b);
    return {product,
            ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low};
}

} // namespace korvessa
