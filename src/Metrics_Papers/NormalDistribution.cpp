#include "Metrics_Papers/NormalDistribution.h"

#include "Metrics_Papers/Dialogs.h"

#include <cmath>

namespace {

// 1/sqrt(2 pi) to eight decimals: the method uses this literal, not the exact value.
constexpr long double DensityConstant = 0.39894228L;

// The running trapezoid estimate and the number of new points the next stage
// adds. Stage 1 sets both afresh, so nothing carries over between integrations.
double trapezoidEstimate = 0;
int trapezoidNewPoints = 0;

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
    SimpsonStages(double a, double b) : a_(a), b_(b) {}

    void advance() {
        ++stage_;
        const double previousTrapezoid = trapezoid_;
        trapezoid_ = TrapezoidStage(stage_, a_, b_);
        if (stage_ >= 2)
            estimate_ = SimpsonEstimate(trapezoid_, previousTrapezoid);
    }
    int stage() const { return stage_; }
    double estimate() const { return estimate_; }

private:
    double a_;
    double b_;
    int stage_ = 0;
    double trapezoid_ = 0;
    double estimate_ = 0;
};

} // namespace

double NormalDensity(double x) {
    const long double exponent = -0.5L * x * x;
    return static_cast<double>(expl(exponent) * DensityConstant);
}

double TrapezoidStage(int n, double a, double b) {
    const long double width = static_cast<long double>(b) - a;
    if (n == 1) {
        trapezoidEstimate = static_cast<double>(
            0.5L * width * (static_cast<long double>(NormalDensity(a)) + NormalDensity(b)));
        trapezoidNewPoints = 1;
        return trapezoidEstimate;
    }
    const int k = trapezoidNewPoints;
    const double spacing = static_cast<double>(width / k);
    double x = static_cast<double>(a + 0.5L * spacing);
    double sum = 0;
    for (int i = 0; i < k; ++i) {
        sum = static_cast<double>(static_cast<long double>(sum) + NormalDensity(x));
        x = static_cast<double>(static_cast<long double>(x) + spacing);
    }
    trapezoidEstimate = static_cast<double>(
        0.5L * (trapezoidEstimate + width * (static_cast<long double>(sum) / k)));
    trapezoidNewPoints = 2 * k;
    return trapezoidEstimate;
}

// Simpson estimates S(j) from stage 2 on, until two in a row agree within the
// relative tolerance. At stage 3 an agreement can be an accident of the first
// coarse stages rather than convergence (it happens near |x| = 1.5197 and
// 6.5986), so it is only accepted when S(4) agrees with S(3) as well; S(3) is
// then the result. When S(4) does not agree, the search goes on from S(5).
double SimpsonIntegral(double a, double b) {
    SimpsonStages stages(a, b);
    stages.advance();
    stages.advance();
    while (stages.stage() < SimpsonMaxStages - 1) {
        const double previous = stages.estimate();
        stages.advance();
        if (!SimpsonAgrees(stages.estimate(), previous))
            continue;
        if (stages.stage() != 3)
            return stages.estimate();
        const double third = stages.estimate();
        stages.advance();
        if (SimpsonAgrees(stages.estimate(), third))
            return third;
    }
    stages.advance();
    dialogs().warning("Too many steps");
    return stages.estimate();
}

double NormalCdf(double x) {
    return static_cast<double>(SimpsonIntegral(0, x) + 0.5L);
}
