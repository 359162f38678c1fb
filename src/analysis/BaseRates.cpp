/*
 * Looks up percentages in three tables by criterion and count, and tells how many counts a table
 * covers.
 */
#include "analysis/BaseRates.h"

double BaseRate(BaseRateTable table, int criterion, int count) {
    switch (table) {
    case BaseRateTable::LowScore:
        // Counts start at 1 but columns at 0, so a count of 3 reads column 2; the caller must keep
        // both indexes in range.
        return LowScoreBaseRates[criterion][count - 1];
    case BaseRateTable::Deviation:
        return DeviationBaseRates[criterion][count - 1];
    case BaseRateTable::Pairwise:
        break;
    }
    return PairwiseBaseRates[criterion][count - 1];
}

int BaseRateMaxCount(BaseRateTable table) {
    switch (table) {
    case BaseRateTable::LowScore:
        return static_cast<int>(LowScoreBaseRates[0].size());
    case BaseRateTable::Deviation:
        return static_cast<int>(DeviationBaseRates[0].size());
    case BaseRateTable::Pairwise:
        break;
    }
    return static_cast<int>(PairwiseBaseRates[0].size());
}
