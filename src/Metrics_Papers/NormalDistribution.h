// The standard normal distribution function by numerical integration of the
// density (extended trapezoid stages combined into Simpson estimates).
// The trapezoid state is module-level: not reentrant, one integration at a time.
#pragma once

// Relative agreement of two successive Simpson estimates that ends an integral.
inline constexpr long double SimpsonTolerance = 1e-6L;
// The last trapezoid stage; reaching it shows "Too many steps".
inline constexpr int SimpsonMaxStages = 20;

double NormalDensity(double x);
double TrapezoidStage(int n, double a, double b);
double SimpsonIntegral(double a, double b);
double NormalCdf(double x);
