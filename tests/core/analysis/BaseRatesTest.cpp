/*
 * Holds the base-rate lookup to fixed percentages in chosen cells, and whole tables to the order
 * their rows and columns must keep. The chosen cells come from an array that pairs a table, a
 * criterion index and a count with the rate expected there. The order is checked for each
 * criterion and for each count from 1 to the table's last column, a bound that a helper takes from
 * the size of the table's first row. That bound is itself pinned by a test, since a wrong one
 * would quietly shorten the walk.
 */
#include "core/analysis/BaseRates.h"
#include "core/analysis/Analysis.h"

#include <gtest/gtest.h>

using namespace korvessa;

namespace {

struct LookupRow {
    const char* name;
    BaseRateTable table;
    // An index cast to Criterion; a higher one is stricter. By the row names, 0 is 25%, 4 is 5%
    // and 6 is 1%.
    int criterion;
    int count;
    // Compared by EXPECT_EQ, which has no tolerance for doubles, so the literal must equal the
    // returned rate exactly.
    double expected;
};

const LookupRow lookupRows[] = {
    {"5% one low score", BaseRateTable::LowScore, 4, 1, 14.29},
    {"5% four low scores", BaseRateTable::LowScore, 4, 4, 0.26},
    {"5% one pairwise", BaseRateTable::Pairwise, 4, 1, 20.16},
    {"5% three pairwise", BaseRateTable::Pairwise, 4, 3, 2.00},
    {"1% four pairwise", BaseRateTable::Pairwise, 6, 4, 0.0},
    {"1% five pairwise", BaseRateTable::Pairwise, 6, 5, 0.0},
    {"1% six pairwise", BaseRateTable::Pairwise, 6, 6, 0.0},
    {"1% three deviations", BaseRateTable::Deviation, 6, 3, 0.0},
    {"25% six pairwise", BaseRateTable::Pairwise, 0, 6, 0.01},
    {"15.87% one low score", BaseRateTable::LowScore, 1, 1, 37.07},
    {"15% one low score", BaseRateTable::LowScore, 2, 1, 35.50},
    {"25% one deviation", BaseRateTable::Deviation, 0, 1, 61.16},
    {"2% four deviations", BaseRateTable::Deviation, 5, 4, 0.0},
    {"2% two deviations", BaseRateTable::Deviation, 5, 2, 0.82},
    {"1% four low scores", BaseRateTable::LowScore, 6, 4, 0.01},
    {"10% four pairwise", BaseRateTable::Pairwise, 3, 4, 0.83},
};

TEST(BaseRate, LooksUpRowByCriterionAndColumnByCount) {
    for (const LookupRow& row : lookupRows)
        EXPECT_EQ(BaseRate(row.table, Criterion(row.criterion), row.count), row.expected)
            << row.name;
}

// The last column of a table (the largest count it holds).
int lastColumn(BaseRateTable table) {
    switch (table) {
    case BaseRateTable::LowScore:
        return static_cast<int>(LowScoreBaseRates[0].size());
    case BaseRateTable::Deviation:
        return static_cast<int>(DeviationBaseRates[0].size());
    case BaseRateTable::Pairwise:
        break;
    }
    // Pairwise leaves the switch for this return, so there is a value to return on every path.
    return static_cast<int>(PairwiseBaseRates[0].size());
}

TEST(BaseRate, LastColumns) {
    EXPECT_EQ(lastColumn(BaseRateTable::LowScore), 4);
    EXPECT_EQ(lastColumn(BaseRateTable::Deviation), 4);
    EXPECT_EQ(lastColumn(BaseRateTable::Pairwise), 6);
}

// Within a row the rates fall as the count rises; within a column they fall,
// or stay at zero, as the criterion gets stricter.
TEST(BaseRate, FallWithCountAndWithStricterCriteria) {
    for (BaseRateTable table :
         {BaseRateTable::LowScore, BaseRateTable::Deviation, BaseRateTable::Pairwise}) {
        const int last = lastColumn(table);
        for (int c = 0; c < CriterionCount; ++c)
            for (int n = 1; n <= last; ++n) {
                const double rate = BaseRate(table, Criterion(c), n);
                EXPECT_GE(rate, 0.0);
                EXPECT_LT(rate, 100.0);
                // A count of 1 has no column before it, and criterion 0 below has no looser row,
                // so neither is compared. Equal rates pass, as the zeros for four, five and six
                // pairwise at 1% need.
                if (n > 1) {
                    EXPECT_LE(rate, BaseRate(table, Criterion(c), n - 1)) << c << " " << n;
                }
                if (c > 0) {
                    EXPECT_LE(rate, BaseRate(table, Criterion(c - 1), n)) << c << " " << n;
                }
            }
    }
}

} // namespace
