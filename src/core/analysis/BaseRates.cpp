/*
 * Shifts the count down by one to index the chosen table: criterion 4 with two low scores reads
 * 4.21.
 */
#include "core/analysis/BaseRates.h"

double BaseRate(BaseRateTable table, int criterion, int count) {
    switch (table) {
    case BaseRateTable::LowScore:
        return LowScoreBaseRates[criterion][count - 1];
    case BaseRateTable::Deviation:
        return DeviationBaseRates[criterion][count - 1];
    case BaseRateTable::Pairwise:
        break;
    }
    return PairwiseBaseRates[criterion][count - 1];
}
