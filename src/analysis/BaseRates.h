// Base rates from the Monte Carlo study: the percentage of the normal
// population expected to show a given number or more of abnormal results.
#pragma once

enum class BaseRateTable { LowScore, Deviation, Pairwise };

// criterion 0..6; count from 1 to the table's last column (4, 4 and 6).
double BaseRate(BaseRateTable table, int criterion, int count);
// The last column of a table (the largest count it holds).
int BaseRateMaxCount(BaseRateTable table);
