// The standard normal distribution function by numerical integration of the
// density (extended trapezoid stages combined into Simpson estimates).
// Each thread keeps its own trapezoid state, so threads may integrate at the
// same time; within a thread, one integration at a time. A thread that
// integrates often keeps a RememberedNormalCdf for as long as it works.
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
double TrapezoidStage(int n, double a, double b);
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

// While an object of this class lives, NormalCdf on the thread that made it
// remembers its results by the argument's exact bits (a table of 65,536,
// 1 MB, made here), so that a repeated argument gives the same double
// without integrating again; a result that warned is not kept. For a thread
// that scores many cases; without one, NormalCdf integrates every time.
//
// The table belongs to the object, not to the thread: a thread's end has
// nothing to clean up, so the C library never has to note a clean-up (which
// it cannot do, and aborts, when memory has run out). With no memory for
// the table, nothing is remembered. Objects on one thread nest: the
// innermost is used, and the one before it again once it is gone.
class RememberedNormalCdf {
public:
    RememberedNormalCdf() noexcept;
    ~RememberedNormalCdf();
    RememberedNormalCdf(const RememberedNormalCdf&) = delete;
    RememberedNormalCdf& operator=(const RememberedNormalCdf&) = delete;

    class Table;

private:
    Table* m_table;
    Table* m_previous;
};

} // namespace korvessa
