#include "core/distribution/NormalDistribution.h"

#include "core/distribution/ExtendedExp.h"
#include "core/distribution/ExtendedExpQuick.h"

#include <algorithm>
#include <cmath>

namespace korvessa {

namespace {

constexpr Extended Half = 0x1p-1_ext;

// 1/sqrt(2 pi) to eight decimals: the method uses this literal, not the exact value.
constexpr Extended DensityConstant = 0xCC42299B2EF00287p-65_ext; // 0.39894228

// The density at 0, where every integration of NormalCdf starts: e^0 is 1
// exactly, so it is the constant rounded to double (a test holds
// NormalDensity(0) to it).
constexpr double DensityAtZero = 0.39894228;

double DensityAt(double x) {
    return x == 0 ? DensityAtZero : NormalDensity(x);
}

double SimpsonEstimate(double trapezoid, double previousTrapezoid) {
    return static_cast<double>((Extended(4) * trapezoid - previousTrapezoid) / Extended(3));
}

bool SimpsonAgrees(double estimate, double previousEstimate) {
    const Extended change = static_cast<Extended>(estimate) - previousEstimate;
    return ExtendedAbs(change) <
           SimpsonTolerance * ExtendedAbs(static_cast<Extended>(previousEstimate));
}

// The trapezoid stages of one integral and the Simpson estimate after the
// latest of them.
class SimpsonStages {
public:
    SimpsonStages(double a, double b) : m_trapezoids(a, b) {}

    void advance() {
        ++m_stage;
        const double previousTrapezoid = m_trapezoid;
        m_trapezoid = m_trapezoids.next();
        if (m_stage >= 2)
            m_estimate = SimpsonEstimate(m_trapezoid, previousTrapezoid);
    }
    int stage() const { return m_stage; }
    double estimate() const { return m_estimate; }

private:
    TrapezoidStages m_trapezoids;
    int m_stage = 0;
    double m_trapezoid = 0;
    double m_estimate = 0;
};

// The density's own operations (-x^2/2, the product with the constant, the
// rounding to double) are SoftExtended's in every build: the x87's bits
// (its tests hold each operation to the hardware), computed on the values'
// bits, which the exponential takes and gives; the x87 would store each
// value to memory and load it again to hand it over.
constexpr SoftExtended SoftDensityConstant = SoftExtended::fromParts(false, 0xCC42299B2EF00287u, -65);

// -x^2/2. -x/2 by the exponent alone, which is exact, as the product with
// -1/2 is.
SoftExtended MinusHalfSquare(double x) {
    const SoftExtended value = x;
    SoftExtended minusHalf;
    if (SoftExtended::scaleNormal(-value, -1, minusHalf))
        return minusHalf * value;
    return -SoftExtended::fromParts(false, 1, -1) * value * value;
}

ExtendedBits BitsOf(SoftExtended x) {
    return {x.signExponent(), x.significand()};
}

// e^x by ExtendedExp's steps, for an argument QuickExtendedExp declined.
SoftExtended ExpBySteps(ExtendedBits x) {
    const ExtendedBits result = ExtendedBitsOf(ExtendedExpBySteps(ExtendedFromBits(x)));
    return SoftExtended::fromBits(result.signExponent, result.significand);
}

double DensityOf(SoftExtended exponential) {
    return static_cast<double>(exponential * SoftDensityConstant);
}

// The density at QuickExpLanes points at once.
void NormalDensities(const double (&x)[QuickExpLanes], double (&density)[QuickExpLanes]) {
    ExtendedBits arguments[QuickExpLanes];
    for (int i = 0; i < QuickExpLanes; ++i)
        arguments[i] = BitsOf(MinusHalfSquare(x[i]));
    ExtendedBits exponentials[QuickExpLanes];
    bool answered[QuickExpLanes];
    QuickExtendedExps(arguments, exponentials, answered);
    for (int i = 0; i < QuickExpLanes; ++i)
        density[i] = DensityOf(answered[i] ? SoftExtended::fromBits(exponentials[i].signExponent,
                                                                    exponentials[i].significand)
                                           : ExpBySteps(arguments[i]));
}

// x / k for k a power of two. SoftExtended moves the exponent alone where
// x and the quotient are normal numbers, which is exact, as the division is.
Extended DividedByPowerOfTwo(Extended x, int k) {
#if !KORVESSA_NATIVE_EXTENDED
    Extended quotient;
    if (SoftExtended::scaleNormal(x, -__builtin_ctz(static_cast<unsigned>(k)), quotient))
        return quotient;
#endif
    return x / k;
}

} // namespace

double NormalDensity(double x) {
    const ExtendedBits argument = BitsOf(MinusHalfSquare(x));
    ExtendedBits exponential{};
    if (!QuickExtendedExp(argument, exponential))
        return DensityOf(ExpBySteps(argument));
    return DensityOf(SoftExtended::fromBits(exponential.signExponent, exponential.significand));
}

double TrapezoidStages::next() {
    const Extended width = static_cast<Extended>(m_b) - m_a;
    if (m_newPoints == 0) {
        m_estimate = static_cast<double>(Half * width *
                                         (static_cast<Extended>(DensityAt(m_a)) + DensityAt(m_b)));
        m_newPoints = 1;
        return m_estimate;
    }
    const int k = m_newPoints; // a power of two
    const double spacing = static_cast<double>(DividedByPowerOfTwo(width, k));
    double x = static_cast<double>(m_a + Half * spacing);
    double sum = 0;
    // The points in order, QuickExpLanes at a time (the last lanes of a
    // stage with fewer points repeat its first).
    for (int first = 0; first < k; first += QuickExpLanes) {
        const int count = std::min(QuickExpLanes, k - first);
        double points[QuickExpLanes];
        for (int i = 0; i < count; ++i) {
            points[i] = x;
            x = ExtendedSumToDouble(x, spacing);
        }
        for (int i = count; i < QuickExpLanes; ++i)
            points[i] = points[0];
        double densities[QuickExpLanes];
        NormalDensities(points, densities);
        for (int i = 0; i < count; ++i)
            sum = ExtendedSumToDouble(sum, densities[i]);
    }
    m_estimate = static_cast<double>(Half * (m_estimate + width * DividedByPowerOfTwo(sum, k)));
    m_newPoints = 2 * k;
    return m_estimate;
}

// Simpson estimates S(j) from stage 2 on, until two in a row agree within the
// relative tolerance. At stage 3 an agreement can be an accident of the first
// coarse stages rather than convergence (it happens near |x| = 1.5197 and
// 6.5986), so it is only accepted when S(4) agrees with S(3) as well; S(3) is
// then the result. When S(4) does not agree, the search goes on from S(5).
Estimate SimpsonIntegral(double a, double b) {
    SimpsonStages stages(a, b);
    stages.advance();
    stages.advance();
    while (stages.stage() < SimpsonMaxStages - 1) {
        const double previous = stages.estimate();
        stages.advance();
        if (!SimpsonAgrees(stages.estimate(), previous))
            continue;
        if (stages.stage() != 3)
            return {stages.estimate(), true};
        const double third = stages.estimate();
        stages.advance();
        if (SimpsonAgrees(stages.estimate(), third))
            return {third, true};
    }
    stages.advance();
    return {stages.estimate(), false};
}

Estimate NormalCdf(double x) {
    const Estimate integral = SimpsonIntegral(0, x);
    return {static_cast<double>(integral.value + Half), integral.converged};
}

} // namespace korvessa
