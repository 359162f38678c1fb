/*
 * Picks one base rate by table, criterion row and count, with no bounds check.
 */
#include "core/analysis/BaseRates.h"

namespace korvessa {

double BaseRate(BaseRateTable table, Criterion criterion, int count) {
    switch (table) {
    case BaseRateTable::LowScore:
        // Columns start at count 1: row 4 with count 2 reads index 1, 4.21; callers must handle 0
        // themselves.
        return LowScoreBaseRates[criterion.row()][count - 1];
    case BaseRateTable::Deviation:
        return DeviationBaseRates[criterion.row()][count - 1];
    case BaseRateTable::Pairwise:
        break;
    }
    return PairwiseBaseRates[criterion.row()][count - 1];
}

} // namespace korvessa
