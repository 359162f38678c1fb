// The standard normal distribution function from the C library's erfc in
// extended precision: the reference that NormalCdf and the analysis are
// checked against.
#pragma once

#include <cmath>

inline long double exactCdf(long double x) {
    return 0.5L * std::erfc(-x / std::sqrt(2.0L));
}
