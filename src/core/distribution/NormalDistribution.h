// The standard normal distribution function by numerical integration of the
// density (extended trapezoid stages combined into Simpson estimates). Each
// routine is a function of its arguments alone: the state of an integration
// lives in objects its caller owns, so threads may integrate at the same
// time. NormalCdfMemo (NormalCdfMemo.h) remembers results for callers that
// ask for many.
#pragma once

#include "core/extended/Extended.h"

namespace korvessa {

// Relative agreement of two successive Simpson estimates that ends an integral.
inline constexpr Extended SimpsonTolerance = 0x8637BD05AF6C69B6p-83_ext; // 1e-6
// The last trapezoid stage; reaching it calls for the warning TooManyStepsText.
inline constexpr int SimpsonMaxStages = 20;
// The warning that an integration reached its last stage without two
// successive estimates agreeing.
inline constexpr const char* TooManyStepsText = "Too many steps";

// An integral's estimate, and whether two successive Simpson estimates
// agreed before the last stage. When they did not, the estimate is that of
// the last stage and the user is to be shown TooManyStepsText.
struct Estimate {
    double value;
    bool converged;
};

double NormalDensity(double x);

// The extended trapezoid rule's stages for the density over [a, b], each
// refining the one before: stage n is the composite rule with 2^(n-1) equal
// parts, the points new to it summed in order from a. The first call works
// out the densities of the first four stages together (every Simpson
// integral takes at least four), so that they share the exponential's lanes.
class TrapezoidStages {
public:
    TrapezoidStages(double a, double b) : m_a(a), m_b(b) {}
    // The estimate of the next stage (stage 1 on the first call).
    double next();

    // b, then the points new to stages 2, 3 and 4: 1, 2 and 4 of them.
    static constexpr int EarlyPoints = 8;

private:
    double m_a;
    double m_b;
    double m_estimate = 0;
    int m_newPoints = 0; // that the next stage adds; 0 before stage 1
    // The densities at the early points; stage n's at [2^(n-2), 2^(n-1)).
    double m_earlyDensities[EarlyPoints] = {};
};

Estimate SimpsonIntegral(double a, double b);

// NormalCdf(x): the probability that a standard normal variable is at most x.
//
// Method: 0.5 plus the Simpson integral of the density from 0 to x (negative
// for x < 0), the density computed in extended precision and rounded to
// double at each point, as the method prescribes.
//
// Accuracy: compared with 0.5 * erfc(-x / sqrt(2)) on a grid of step 1e-6
// over [-10, 10], the largest absolute error is 2.285e-7, at x = -1.685782.
// No argument in (0, 10] needs more than 7 trapezoid stages.
//
// Error case: when two successive Simpson estimates have not agreed by stage
// SimpsonMaxStages (x = 0, where every estimate is 0), the result is the last
// estimate with converged false, and the caller shows TooManyStepsText. No
// argument the range checks let through reaches that stage.
Estimate NormalCdf(double x);

} // namespace korvessa
