// The standard normal distribution function by numerical integration of the
// density (extended trapezoid stages combined into Simpson estimates).
// The trapezoid state is module-level: not reentrant, one integration at a time.
#pragma once

double NormalDensity(double x);
double TrapezoidStage(int n, double a, double b);
double SimpsonIntegral(double a, double b);
double NormalCdf(double x);
