#include "core/distribution/NormalDistribution.h"

#include "core/distribution/ExtendedExp.h"

#include <cmath>

namespace korvessa {

namespace {

// 1/sqrt(2 pi) to eight decimals: the method uses this literal, not the exact value.
constexpr long double DensityConstant = 0.39894228L;
// The density at 0, where every integration of NormalCdf starts: e^0 is 1
// exactly, so it is the constant rounded to double (a test holds
// NormalDensity(0) to it).
constexpr double DensityAtZero = static_cast<double>(DensityConstant);

double DensityAt(double x) {
    return x == 0 ? DensityAtZero : NormalDensity(x);
}

double SimpsonEstimate(double trapezoid, double previousTrapezoid) {
    return static_cast<double>((4.0L * trapezoid - previousTrapezoid) / 3.0L);
}

bool SimpsonAgrees(double estimate, double previousEstimate) {
    const long double change = static_cast<long double>(estimate) - previousEstimate;
    return std::fabs(change) <
           SimpsonTolerance * std::fabs(static_cast<long double>(previousEstimate));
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

} // namespace

double NormalDensity(double x) {
    const long double exponent = -0.5L * x * x;
    return static_cast<double>(ExtendedExp(exponent) * DensityConstant);
}

double TrapezoidStages::next() {
    const long double width = static_cast<long double>(m_b) - m_a;
    if (m_newPoints == 0) {
        m_estimate = static_cast<double>(
            0.5L * width * (static_cast<long double>(DensityAt(m_a)) + DensityAt(m_b)));
        m_newPoints = 1;
        return m_estimate;
    }
    const int k = m_newPoints;
    const double spacing = static_cast<double>(width / k);
    double x = static_cast<double>(m_a + 0.5L * spacing);
    double sum = 0;
    for (int i = 0; i < k; ++i) {
        sum = static_cast<double>(static_cast<long double>(sum) + NormalDensity(x));
        x = static_cast<double>(static_cast<long double>(x) + spacing);
    }
    m_estimate =
        static_cast<double>(0.5L * (m_estimate + width * (static_cast<long double>(sum) / k)));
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
    return {static_cast<double>(integral.value + 0.5L), integral.converged};
}

} // namespace korvessa
