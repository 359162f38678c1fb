// Base rates from the Monte Carlo study: the percentage of the normal
// population expected to show a given number or more of abnormal results.
#pragma once

#include "core/analysis/AnalysisOptions.h"

#include <array>

namespace korvessa {

enum class BaseRateTable { LowScore, Deviation, Pairwise };

// Rows by criterion (0..6), columns by count starting at 1.
inline constexpr std::array<std::array<double, 4>, 7> LowScoreBaseRates = {{
    {51.84, 28.62, 14.47, 5.20},
    {37.07, 17.01, 7.31, 2.20},
    {35.50, 15.92, 6.72, 1.98},
    {25.67, 9.81, 3.66, 0.93},
    {14.29, 4.21, 1.28, 0.26},
    {6.33, 1.35, 0.33, 0.05},
    {3.34, 0.56, 0.11, 0.01},
}};

inline constexpr std::array<std::array<double, 4>, 7> DeviationBaseRates = {{
    {61.16, 32.83, 5.01, 0.94},
    {44.09, 17.53, 1.54, 0.23},
    {42.22, 16.20, 1.33, 0.20},
    {30.49, 8.97, 0.45, 0.06},
    {16.71, 3.22, 0.07, 0.01},
    {7.21, 0.82, 0.01, 0.00},
    {3.72, 0.29, 0.00, 0.00},
}};

inline constexpr std::array<std::array<double, 6>, 7> PairwiseBaseRates = {{
    {65.56, 47.61, 28.03, 7.61, 1.06, 0.01},
    {49.07, 29.79, 13.65, 2.51, 0.18, 0.00},
    {47.21, 28.01, 12.45, 2.19, 0.15, 0.00},
    {35.01, 17.71, 6.35, 0.83, 0.03, 0.00},
    {20.16, 7.71, 2.00, 0.17, 0.00, 0.00},
    {9.12, 2.43, 0.44, 0.02, 0.00, 0.00},
    {4.88, 0.99, 0.14, 0.00, 0.00, 0.00},
}};

// count from 1 to the table's last column (4, 4 and 6).
double BaseRate(BaseRateTable table, Criterion criterion, int count);

} // namespace korvessa
