#include "core/distribution/NormalDistribution.h"

#include "core/distribution/ExtendedExp.h"
#include "core/distribution/ExtendedExpQuick.h"

#include <algorithm>
#include <cmath>

namespace korvessa {

namespace {

constexpr Extended Half = 0x1p-1_ext;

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

// 1/sqrt(2 pi) to eight decimals, 0.39894228: the method uses this literal,
// not the exact value.
constexpr SoftExtended DensityConstant = SoftExtended::fromParts(false, 0xCC42299B2EF00287u, -65);

// -x^2/2, rounded once, as (-x/2) x: where the square is a normal number
// and so is its half, the square rounded and halved by the exponent alone,
// which is the same (halving commutes with the rounding there).
SoftExtended MinusHalfSquare(double x) {
    SoftExtended minusHalf;
    if (SoftExtended::scaleNormal(-SoftExtended::squareOf(x), -1, minusHalf))
        return minusHalf;
    const SoftExtended value = x;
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
    return static_cast<double>(exponential * DensityConstant);
}

// The density at QuickExpLanes points at once.
void NormalDensities(const double* x, double* density) {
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

// x / k for k a power of two: the product with 1/k, the same bits (both
// are exact, or rounded once alike).
Extended DividedByPowerOfTwo(Extended x, int k) {
    return ExtendedTimesPowerOfTwo(x, -__builtin_ctz(static_cast<unsigned>(k)));
}

} // namespace

double NormalDensity(double x) {
    const ExtendedBits argument = BitsOf(MinusHalfSquare(x));
    ExtendedBits exponential{};
    if (!QuickExtendedExp(argument, exponential))
        return DensityOf(ExpBySteps(argument));
    return DensityOf(SoftExtended::fromBits(exponential.signExponent, exponential.significand));
}

namespace {

// The points new to a stage of k of them over an interval of this width
// from a, in order, the first at a plus half their spacing, each of the
// others one spacing on from the point before.
class StagePoints {
public:
    StagePoints(double a, Extended width, int k)
        : m_spacing(static_cast<double>(DividedByPowerOfTwo(width, k))),
          m_x(static_cast<double>(a + Half * m_spacing)) {}
    double next() {
        const double x = m_x;
        m_x = ExtendedSumToDouble(m_x, m_spacing);
        return x;
    }

private:
    double m_spacing;
    double m_x;
};

} // namespace

double TrapezoidStages::next() {
    const Extended width = static_cast<Extended>(m_b) - m_a;
    if (m_newPoints == 0) {
        static_assert(EarlyPoints % QuickExpLanes == 0, "the early points fill whole lanes");
        double points[EarlyPoints] = {m_b};
        for (int k = 1; k < EarlyPoints; k *= 2) {
            StagePoints stage(m_a, width, k);
            for (int i = 0; i < k; ++i)
                points[k + i] = stage.next();
        }
        for (int first = 0; first < EarlyPoints; first += QuickExpLanes)
            NormalDensities(points + first, m_earlyDensities + first);
        // The density at b is NormalDensity(b), at 0 too.
        m_estimate = static_cast<double>(
            Half * width * (static_cast<Extended>(DensityAt(m_a)) + m_earlyDensities[0]));
        m_newPoints = 1;
        return m_estimate;
    }
    const int k = m_newPoints; // a power of two
    double sum = 0;
    if (k < EarlyPoints) {
        for (int i = 0; i < k; ++i)
            sum = ExtendedSumToDouble(sum, m_earlyDensities[k + i]);
    } else {
        StagePoints stage(m_a, width, k);
        for (int first = 0; first < k; first += QuickExpLanes) {
            double points[QuickExpLanes];
            for (double& point : points)
                point = stage.next();
            double densities[QuickExpLanes];
            NormalDensities(points, densities);
            for (const double density : densities)
                sum = ExtendedSumToDouble(sum, density);
        }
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
