/*
 * Checks the score analysis against worked examples, a closed form of the normal distribution and
 * quotients computed in quadruple precision. Several tests go through analyse(), which also fails
 * on a message, and then read the returned AnalysisResult; the tests of shortcuts and of rejected
 * input call the library directly. Criteria are passed as row numbers of CriterionOptions, so 4
 * means 5% and 1 means 15.87%, and CriterionOptions.RowsInOrder pins that numbering for the rest.
 * Figures that must be exact are compared with EXPECT_EQ, integrated percentages with a tolerance.
 * The tests share no changing state and can run in any order.
 */
#include "core/analysis/Analysis.h"
#include "core/distribution/NormalCdfMemo.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ReferenceCdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

using Scores = std::array<double, IndexCount>;

// Every case the range checks let through is analysed without a warning (an
// integration at 0 would bring "Too many steps").
AnalysisResult analyse(const Scores& scores, int criterion, int basis = 1) {
    // Neither shortcut is requested here, so the percentages of both difference bases are worked
    // out whichever basis is passed.
    AnalysisResult r = AnalyseScores(scores, analysisOptions(criterion, basis));
    // A message is a non-fatal failure: the result is still returned, so the caller's own checks
    // run too and the scores printed here identify the case.
    EXPECT_TRUE(r.messages.empty())
        << scores[0] << " " << scores[1] << " " << scores[2] << " " << scores[3];
    return r;
}

// The standard deviations as the method's tables give them (shortest decimal
// forms of the doubles).
constexpr std::array<double, PairCount> TabledPairwiseSd = {0.8717797887081347, 0.938083151964686,
                                                            1.0677078252031311, 0.9797958971132712,
                                                            0.9899494936611666, 1.0954451150103321};

// The size of a difference in standard deviations, as the criterion constant is compared with it.
// The sign is dropped because the test is two-tailed. It is worked out in double, which is enough
// for range checks but not for cases at the edge of a criterion; those use exactQuotient().
double pairQuotient(const AnalysisResult& r, int pair) {
    const auto [a, b] = IndexPairs[pair];
    return std::fabs((r.z[a] - r.z[b]) / TabledPairwiseSd[pair]);
}

// The same for one score's distance from the mean of the four z scores, divided by the library's
// own DeviationSd.
double deviationQuotient(const AnalysisResult& r, int index) {
    return std::fabs((r.z[index] - r.zMean) / DeviationSd[index]);
}

// Compared without tolerance: a root that is off in its last bit could move a quotient across a
// criterion. For example, the first value is the square root of 0.76.
TEST(PairwiseSd, SquareRootsHeldAsTheTabledDoubles) {
    EXPECT_EQ(PairwiseSd(), TabledPairwiseSd);
}

// The other tests pick criteria by number, so a row moved or inserted here would change what they
// test without changing their code.
TEST(CriterionOptions, RowsInOrder) {
    // Needs one label for each row, since the loop indexes it up to CriterionCount - 1.
    const char* labels[] = {"25%", "15.87%", "15%", "10%", "5%", "2%", "1%"};
    for (int c = 0; c < CriterionCount; ++c)
        EXPECT_STREQ(CriterionOptions[c].percentLabel, labels[c]);
    // Exactly -1, not a longer decimal for 15.87%: a score of 85 has z = -1 and must meet the
    // limit precisely, without passing it.
    EXPECT_EQ(CriterionOptions[1].oneTailedZ, -1.0);
    EXPECT_EQ(CriterionOptions[4].oneTailedZ, -1.644854);
    EXPECT_EQ(CriterionOptions[4].twoTailedZ, 1.959964);
    EXPECT_EQ(CriterionOptions[2].twoTailedZ, 1.4395315);
}

// A z score or difference of exactly 0 has a known answer, 50% below or 100% two-tailed, so these
// figures are compared exactly. Going through analyse() also shows that no message appears, and
// the loop shows that no criterion, however lenient, counts a zero difference.
TEST(AnalyseScores, AllScoresAtTheMeanAreExactAndNeedNoIntegration) {
    for (int c = 0; c < CriterionCount; ++c) {
        const AnalysisResult r = analyse({100, 100, 100, 100}, c);
        EXPECT_EQ(r.z, (Scores{0, 0, 0, 0}));
        EXPECT_EQ(r.zMean, 0.0);
        EXPECT_EQ(r.scoreMean, 100.0);
        EXPECT_EQ(r.percentLower, (Scores{50, 50, 50, 50}));
        EXPECT_EQ(r.deviationPercent, (Scores{100, 100, 100, 100}));
        for (double p : r.pairwisePercent)
            EXPECT_EQ(p, 100.0);
        EXPECT_EQ(r.lowCount, 0);
        EXPECT_EQ(r.deviationCount, 0);
        EXPECT_EQ(r.pairwiseCount, 0);
    }
}

// Tells which array of the result a FigureCheck reads, and with it what its index means: a score's
// slot for Lower and Deviation, a pair's number for Pairwise.
enum class Figure { Lower, Deviation, Pairwise };

// One expected percentage of a worked example. Use exact only where the answer needs no rounding,
// such as 100 for two equal scores.
struct FigureCheck {
    Figure figure;
    int index;
    double value;
    bool exact; // exactly this value, or this value to two decimals
};

// Pairwise leaves the switch and is answered by the last return, so each path out of the function
// returns a value.
double figureOf(const AnalysisResult& r, const FigureCheck& check) {
    switch (check.figure) {
    case Figure::Lower:
        return r.percentLower[check.index];
    case Figure::Deviation:
        return r.deviationPercent[check.index];
    case Figure::Pairwise:
        break;
    }
    return r.pairwisePercent[check.index];
}

// The means are compared exactly, so scoreMean and zMean must be written as the very doubles the
// analysis gives, including the effect of inexact scores. An empty figures list checks the counts
// and means alone.
struct ExampleRow {
    const char* name;
    Scores scores;
    int criterion;
    int lowCount;
    int deviationCount;
    int pairwiseCount;
    double scoreMean;
    double zMean;
    std::vector<FigureCheck> figures;
};

// The rows are built on the first call and live until the program ends, so the returned reference
// stays valid. They come in pairs around a limit: 85 against 84.9 at 15.87%, and 126 against 125
// at 5%.
const std::vector<ExampleRow>& exampleRows() {
    static const std::vector<ExampleRow> rows = {
        {"15.87%: VC exactly one SD below is not abnormally low",
         {85, 100, 100, 100},
         1,
         0,
         0,
         0,
         96.25,
         -0.25,
         {{Figure::Lower, IndexSlot(IndexId::VC), 15.87, false},
          {Figure::Pairwise, 3, 100, true},
          {Figure::Pairwise, 4, 100, true},
          {Figure::Pairwise, 5, 100, true}}},
        {"15.87%: VC 84.9 is abnormally low",
         {84.9, 100, 100, 100},
         1,
         1,
         0,
         0,
         96.225,
         -0.25166666666666659, // 84.9 is a little above its decimal
         {{Figure::Pairwise, 3, 100, true}}},
        {"5%: VC 126, VC-PR and VC deviation abnormal",
         {126, 100, 100, 100},
         4,
         0,
         1,
         1,
         106.5,
         0.43333333333333335,
         {{Figure::Pairwise, 0, 4.68, false},
          {Figure::Pairwise, 1, 6.46, false},
          {Figure::Deviation, IndexSlot(IndexId::VC), 2.26, false}}},
        {"5%: VC 125, VC-PR no longer abnormal",
         {125, 100, 100, 100},
         4,
         0,
         1,
         0,
         106.25,
         0.41666666666666669,
         {}},
        {"5%: a spread of one SD steps",
         {70, 85, 100, 115},
         4,
         1,
         2,
         3,
         92.5,
         -0.5,
         {{Figure::Lower, IndexSlot(IndexId::WM), 50, true}}},
    };
    return rows;
}

// Traced for VC 126 at 5%: z is 26 / 15 = 1.7333, and the VC-PR quotient is 1.7333 / 0.87178 =
// 1.988, above 1.959964, so one pair counts. For VC 125 it is 1.6667 / 0.87178 = 1.912 and the
// pair drops out, while the VC deviation still counts.
TEST(AnalyseScores, WorkedExamples) {
    for (const ExampleRow& row : exampleRows()) {
        SCOPED_TRACE(row.name);
        const AnalysisResult r = analyse(row.scores, row.criterion);
        EXPECT_EQ(r.scores, row.scores);
        EXPECT_EQ(r.lowCount, row.lowCount);
        EXPECT_EQ(r.deviationCount, row.deviationCount);
        EXPECT_EQ(r.pairwiseCount, row.pairwiseCount);
        EXPECT_EQ(r.scoreMean, row.scoreMean);
        EXPECT_EQ(r.zMean, row.zMean);
        for (const FigureCheck& check : row.figures) {
            // The tolerance of 0.005 is half a unit of the second decimal, so a value given as
            // 4.68 accepts what would be printed as 4.68.
            if (check.exact)
                EXPECT_EQ(figureOf(r, check), check.value) << check.index;
            else
                EXPECT_NEAR(figureOf(r, check), check.value, 0.005) << check.index;
        }
    }
}

// The flags name the scores, deviations and pairs that the counts count.
TEST(AnalyseScores, FlagsNameWhatIsCounted) {
    using Flags4 = std::array<bool, IndexCount>;
    using Flags6 = std::array<bool, PairCount>;
    // The z scores are -2, -1, 0 and 1. Only -2 is below -1.644854. The deviations from the mean
    // of -0.5 are -1.5, -0.5, 0.5 and 1.5, and the two outer ones count. Of the pairs, gaps of 2,
    // 3 and 2 give quotients of about 2.13, 2.81 and 2.02 and count; the gaps of 1 give at most
    // 1.15 and do not.
    const AnalysisResult spread = analyse({70, 85, 100, 115}, 4);
    EXPECT_EQ(spread.abnormallyLow, (Flags4{true, false, false, false}));
    EXPECT_EQ(spread.abnormalDeviation, (Flags4{true, false, false, true}));
    EXPECT_EQ(spread.abnormalPair, (Flags6{false, true, true, false, true, false}));

    // A high score is never abnormally low, yet its deviation and difference count, because those
    // are judged by size without sign.
    const AnalysisResult vcHigh = analyse({126, 100, 100, 100}, 4);
    EXPECT_EQ(vcHigh.abnormallyLow, (Flags4{}));
    EXPECT_EQ(vcHigh.abnormalDeviation, (Flags4{true, false, false, false}));
    EXPECT_EQ(vcHigh.abnormalPair, (Flags6{true, false, false, false, false, false}));

    // The limit itself does not count as low: 85 gives z = -1, equal to the constant. The next
    // line moves the low score to the third slot, which shows that the flag follows the score and
    // is not tied to the first one.
    EXPECT_EQ(analyse({85, 100, 100, 100}, 1).abnormallyLow, (Flags4{}));
    EXPECT_EQ(analyse({100, 100, 84.9, 100}, 1).abnormallyLow, (Flags4{false, false, true, false}));
}

// Compared exactly, because (score - 100) / 15 is a whole number for these scores and any rounding
// on the way would show.
TEST(AnalyseScores, WholeStepsGiveExactZScores) {
    const AnalysisResult r = analyse({70, 85, 100, 115}, 4);
    EXPECT_EQ(r.z, (Scores{-2, -1, 0, 1}));
}

// A spread of cases across the accepted ranges, fractional scores included.
std::vector<Scores> spreadOfCases() {
    // Ten values for each of the four scores, 10,000 cases in all. The first two scores run from
    // 45 to 155, the last two from 50 to 150. Values such as 99.999 and 100.001 give very small z
    // scores.
    std::vector<Scores> cases;
    const double wide[] = {45, 58.25, 71.5, 84.9, 99.999, 100, 113.37, 126.5, 140.02, 155};
    const double narrow[] = {50, 62.5, 76.125, 88.8, 100, 100.001, 111.11, 124.6, 137.5, 150};
    for (double vc : wide)
        for (double pr : wide)
            for (double wm : narrow)
                for (double ps : narrow)
                    cases.push_back({vc, pr, wm, ps});
    return cases;
}

// Every percentage against the closed form of the normal distribution, from
// the result's own z scores: the integration is good to 3e-7.
TEST(AnalyseScores, PercentagesFollowTheNormalDistributionWithoutMessages) {
    // The checks are ASSERTs, so the first bad figure ends the test instead of repeating a failure
    // over thousands of cases.
    for (const Scores& scores : spreadOfCases()) {
        const AnalysisResult r = analyse(scores, 4);
        for (int i = 0; i < IndexCount; ++i) {
            // An error of 3e-7 in the probability becomes 3e-5 once it is multiplied by 100. The
            // two-tailed percentages below multiply by 200 and so allow 6e-5.
            ASSERT_NEAR(r.percentLower[i], static_cast<double>(100 * exactCdf(r.z[i])), 3e-5)
                << scores[i];
            // Widening one operand makes the subtraction and division run in long double, so the
            // reference adds little rounding of its own. The tail is taken at -q and doubled,
            // which keeps small tails accurate where subtracting a value near 1 from 1 would lose
            // digits.
            const long double q =
                std::fabs((r.z[i] - static_cast<long double>(r.zMean)) / DeviationSd[i]);
            ASSERT_NEAR(r.deviationPercent[i], static_cast<double>(200 * exactCdf(-q)), 6e-5)
                << scores[i];
        }
        for (int p = 0; p < PairCount; ++p) {
            const auto [a, b] = IndexPairs[p];
            // Uses the tabled standard deviations, not the library's, so that a wrong value in the
            // library cannot cancel out in the comparison.
            const long double q =
                std::fabs((static_cast<long double>(r.z[a]) - r.z[b]) / TabledPairwiseSd[p]);
            ASSERT_NEAR(r.pairwisePercent[p], static_cast<double>(200 * exactCdf(-q)), 6e-5)
                << scores[a] << " " << scores[b];
        }
    }
}

// The expected values are worked out in plain double, so the tolerances allow for rounding only.
TEST(AnalyseScores, ZScoresAndMeans) {
    for (const Scores& scores : spreadOfCases()) {
        const AnalysisResult r = analyse(scores, 0);
        double zSum = 0;
        for (int i = 0; i < IndexCount; ++i) {
            // Neighbouring doubles between 2 and 4 are 4.4e-16 apart, more than the tolerance, so
            // z scores of that size must match exactly. Between 1 and 2 the step is 2.2e-16 and
            // one step is allowed.
            ASSERT_NEAR(r.z[i], (scores[i] - 100) / 15, 4e-16);
            zSum += r.z[i];
        }
        // Doubles between 64 and 128 are 1.4e-14 apart, and between 128 and 256 they are 2.8e-14
        // apart, so this allows two steps or one.
        ASSERT_NEAR(r.scoreMean, (scores[0] + scores[1] + scores[2] + scores[3]) / 4, 3e-14);
        ASSERT_NEAR(r.zMean, zSum / 4, 1e-15);
    }
}

// The basis is a choice between two sets of figures, and without shortcuts both sets are filled
// whatever it is. Array equality also rules out NaN here, since a NaN is unequal even to itself.
// The cases run through all criteria because counts, flags and base rates depend on them.
TEST(AnalyseScores, DifferenceBasisChangesNothing) {
    for (const Scores& scores : {Scores{126, 100, 100, 100}, Scores{70, 85, 100, 115},
                                 Scores{45.002, 131.29, 131, 102}, Scores{155, 45, 150, 50}}) {
        for (int c = 0; c < CriterionCount; ++c) {
            const AnalysisResult pairwise = analyse(scores, c, 0);
            const AnalysisResult deviation = analyse(scores, c, 1);
            EXPECT_EQ(pairwise.z, deviation.z);
            EXPECT_EQ(pairwise.scoreMean, deviation.scoreMean);
            EXPECT_EQ(pairwise.zMean, deviation.zMean);
            EXPECT_EQ(pairwise.percentLower, deviation.percentLower);
            EXPECT_EQ(pairwise.deviationPercent, deviation.deviationPercent);
            EXPECT_EQ(pairwise.pairwisePercent, deviation.pairwisePercent);
            EXPECT_EQ(pairwise.lowCount, deviation.lowCount);
            EXPECT_EQ(pairwise.deviationCount, deviation.deviationCount);
            EXPECT_EQ(pairwise.pairwiseCount, deviation.pairwiseCount);
            EXPECT_EQ(pairwise.abnormallyLow, deviation.abnormallyLow);
            EXPECT_EQ(pairwise.abnormalDeviation, deviation.abnormalDeviation);
            EXPECT_EQ(pairwise.abnormalPair, deviation.abnormalPair);
            EXPECT_EQ(pairwise.lowBaseRate, deviation.lowBaseRate);
            EXPECT_EQ(pairwise.deviationBaseRate, deviation.deviationBaseRate);
            EXPECT_EQ(pairwise.pairwiseBaseRate, deviation.pairwiseBaseRate);
        }
    }
}

// Each count's base rate from its own table and the criterion's row, and 100
// for a count of 0, as the report prints it.
TEST(AnalyseScores, GivesTheBaseRatesOfItsCounts) {
    // The expected rates are compared exactly, so they must be written as the library's tables
    // hold them.
    struct RateCase {
        const char* name;
        Scores scores;
        int criterion;
        double low, deviation, pairwise;
    };
    // At 5% the first case has counts of 1, 2 and 3, which look up 14.29, 3.22 and 2.00. The third
    // row has the same scores at 25%, so it would fail if the criterion did not choose the row.
    // The second has one low score and nothing else, so only its first rate comes from a table.
    const RateCase cases[] = {
        {"5%: one low, two deviations, three pairs", {70, 85, 100, 115}, 4, 14.29, 3.22, 2.00},
        {"15.87%: one low", {84.9, 100, 100, 100}, 1, 37.07, 100, 100},
        {"25%: the same case", {70, 85, 100, 115}, 0, 28.62, 32.83, 28.03},
        {"nothing abnormal", {100, 100, 100, 100}, 4, 100, 100, 100},
    };
    for (const RateCase& c : cases) {
        const AnalysisResult r = analyse(c.scores, c.criterion, 1);
        EXPECT_EQ(r.lowBaseRate, c.low) << c.name;
        EXPECT_EQ(r.deviationBaseRate, c.deviation) << c.name;
        EXPECT_EQ(r.pairwiseBaseRate, c.pairwise) << c.name;
    }
}

// The largest differences the accepted scores bring about. The farthest z score is 55 / 15 = 3.67,
// so the lower percentages must lie strictly between 0 and 100. The two-tailed ones may reach
// either end, but must not pass it through rounding.
TEST(AnalyseScores, ExtremesStayFiniteAndInside) {
    const Scores extremes[] = {{155, 45, 150, 50},
                               {45, 155, 50, 150},
                               {155, 155, 50, 50},
                               {45, 45, 150, 150},
                               {155, 100, 100, 50}};
    double largestQuotient = 0;
    for (const Scores& scores : extremes) {
        for (int c = 0; c < CriterionCount; ++c) {
            const AnalysisResult r = analyse(scores, c, 0);
            for (double p : r.percentLower) {
                EXPECT_GT(p, 0.0);
                EXPECT_LT(p, 100.0);
            }
            for (int i = 0; i < IndexCount; ++i) {
                EXPECT_TRUE(std::isfinite(r.deviationPercent[i]));
                EXPECT_GE(r.deviationPercent[i], 0.0);
                EXPECT_LE(r.deviationPercent[i], 100.0);
                // Gathers the largest quotient over all cases for the two checks at the end.
                largestQuotient = std::max(largestQuotient, deviationQuotient(r, i));
            }
            for (int p = 0; p < PairCount; ++p) {
                EXPECT_TRUE(std::isfinite(r.pairwisePercent[p]));
                EXPECT_GE(r.pairwisePercent[p], 0.0);
                EXPECT_LE(r.pairwisePercent[p], 100.0);
                largestQuotient = std::max(largestQuotient, pairQuotient(r, p));
            }
        }
    }
    // The upper bound is the limit of 10 that NoIntegrationOfADifferenceCanWarn relies on. The
    // lower bound shows that these cases do reach far into the tail: 155 against 45 on the first
    // pair gives 7.333 / 0.87178, about 8.41.
    EXPECT_LT(largestQuotient, 10.0);
    EXPECT_GT(largestQuotient, 6.0);
}

// Here the literal integration stops at S(3) on an accidental agreement and
// would report 10.732% for VC-PR.
TEST(AnalyseScores, LargeDifferenceNearAnAccidentalSimpsonAgreement) {
    // The quotient is (131.29 - 45.002) / 15 / 0.87178, about 6.59861. The two checks after it
    // hold it in a narrow window, because the accidental agreement belongs to this argument and a
    // slightly different one would not test it.
    const AnalysisResult r = analyse({45.002, 131.29, 131, 102}, 2, 0);
    EXPECT_GT(pairQuotient(r, 0), 6.5986);
    EXPECT_LT(pairQuotient(r, 0), 6.5987);
    char printed[32];
    // Formatted to a width of 26 with three decimals, so the comparison covers the sign as well: a
    // tiny negative result would print as -0.000 and fail.
    std::snprintf(printed, sizeof printed, "%26.3f", r.pairwisePercent[0]);
    EXPECT_STREQ(printed, "                     0.000");
    EXPECT_GE(r.pairwisePercent[0], 0.0);
    EXPECT_NEAR(r.pairwisePercent[0], static_cast<double>(200 * exactCdf(-pairQuotient(r, 0))),
                6e-5);
}

// Cases whose quotient lies within one unit of the last place of the
// criterion constant. The counts compare the unrounded extended-precision
// quotient, so they follow the exact quotient of the stored z scores, which is
// worked out here in quadruple precision from the tabled standard deviations.
// Each row also fails a shortcut: rounding the quotient to double first,
// computing the difference in double, or keeping zMean unrounded.
enum class Quotient { Pair, Deviation };

// The two counts are given beside the flag, because a case at the edge of one quotient may have
// others that are clearly abnormal.
struct EdgeRow {
    const char* name;
    Scores scores;
    int criterion;
    Quotient quotient;
    int index; // pair or Index
    bool abnormal;
    int deviationCount;
    int pairwiseCount;
};

// The first two rows have the same decimal gap between VC and PR, 25.62985502693326. Only the
// rounding of their stored z scores differs, and that puts one quotient above 1.959964 and the
// other below it. Do not shorten these decimals: the last digits decide the result.
const EdgeRow edgeRows[] = {
    {"5% VC-PR just above", {120.62985502693326, 95, 100, 100}, 4, Quotient::Pair, 0, true, 0, 1},
    {"5% VC-PR just below", {125.62985502693326, 100, 100, 100}, 4, Quotient::Pair, 0, false, 1, 0},
    {"5% VC-PS just above", {134.39003349874645, 120, 120, 103}, 4, Quotient::Pair, 2, true, 0, 1},
    {"1% WM-PS above", {120, 120, 139.82518942727924, 97.5}, 6, Quotient::Pair, 5, true, 0, 1},
    {"10% VC deviation just above",
     {118.754625308, 100, 100, 100},
     3,
     Quotient::Deviation,
     IndexSlot(IndexId::VC),
     true,
     1,
     0},
    {"5% VC deviation just above",
     {123.097509528, 102.25, 100, 100},
     4,
     Quotient::Deviation,
     IndexSlot(IndexId::VC),
     true,
     1,
     0},
    {"5% VC deviation a hair below",
     {125.847509528, 110.5, 100, 100},
     4,
     Quotient::Deviation,
     IndexSlot(IndexId::VC),
     false,
     0,
     0},
    {"2% VC deviation just below",
     {124.85835322933333, 95, 100, 100},
     5,
     Quotient::Deviation,
     IndexSlot(IndexId::VC),
     false,
     0,
     0},
};

// Quadruple precision: long double where it is IEEE quad (64-bit ARM Linux),
// GCC's __float128 elsewhere.
#if __LDBL_MANT_DIG__ == 113
using Quad = long double;
#else
using Quad = __float128;
#endif

// Written out so that it serves both types Quad may be, without needing a library overload for
// __float128.
Quad quadAbs(Quad x) {
    return x < 0 ? -x : x;
}

// Starts from the stored, already rounded z scores and not from the raw scores, since those are
// what the analysis compares. Widening the first operand before the subtraction is essential:
// otherwise the difference would be rounded to double first, one of the shortcuts these rows are
// meant to expose.
Quad exactQuotient(const AnalysisResult& r, const EdgeRow& row) {
    if (row.quotient == Quotient::Pair) {
        const auto [a, b] = IndexPairs[row.index];
        return quadAbs((Quad(r.z[a]) - r.z[b]) / TabledPairwiseSd[row.index]);
    }
    return quadAbs((Quad(r.z[row.index]) - r.zMean) / DeviationSd[row.index]);
}

TEST(AnalyseScores, QuotientsWithinAnUlpOfTheCriterionConstant) {
    for (const EdgeRow& row : edgeRows) {
        SCOPED_TRACE(row.name);
        const AnalysisResult r = analyse(row.scores, row.criterion);
        // The stored z scores and zMean, rounded once from quadruple precision.
        double zSum = 0;
        // The sum is rounded to double after each addition, in slot order, and another order could
        // give another last bit. Dividing it by 4 afterwards is exact.
        for (int i = 0; i < IndexCount; ++i) {
            EXPECT_EQ(r.z[i], static_cast<double>((Quad(row.scores[i]) - 100) / 15));
            zSum = static_cast<double>(Quad(zSum) + r.z[i]);
        }
        EXPECT_EQ(r.zMean, zSum / 4);

        const double constant = CriterionOptions[row.criterion].twoTailedZ;
        const Quad q = exactQuotient(r, row);
        // The step from the constant to the next larger double, 2.2e-16 for 1.959964.
        const double ulp = std::nextafter(constant, 10.0) - constant;
        // Guards the row itself: if a constant or a standard deviation changes, the quotient moves
        // away from the edge, and this fails instead of leaving a row that no longer tests
        // anything.
        EXPECT_LT(static_cast<double>(quadAbs(q - constant)), ulp) << "not an edge case";
        // Confirms the row's expectation from the quadruple-precision quotient before the
        // library's flag is held against it.
        EXPECT_EQ(q > constant, row.abnormal);
        const bool flag = row.quotient == Quotient::Pair ? r.abnormalPair[row.index]
                                                         : r.abnormalDeviation[row.index];
        EXPECT_EQ(flag, row.abnormal);

        EXPECT_EQ(r.lowCount, 0);
        EXPECT_EQ(r.deviationCount, row.deviationCount);
        EXPECT_EQ(r.pairwiseCount, row.pairwiseCount);
    }
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and unlike == it accepts a NaN with the
// same bits.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// With a memo, and leaving out the basis not chosen, every figure is the
// full analysis's to the bit, but for the left-out percentages (NaN); the
// flags, counts and messages are the same. Scores in tenths and hundredths,
// near the mean (the smallest deviations and differences) and at the ends.
TEST(AnalyseScores, ShortcutsChangeNoFigureThatIsShown) {
    // One memo serves all 6,000 cases, so later ones also read places that earlier ones filled; a
    // fresh memo for each case would hardly test that.
    NormalCdfMemo memo;
    // A fixed seed, so that a failing case comes back on the next run.
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> hundredths(4500, 15500);
    std::uniform_int_distribution<int> nearMean(-3, 3);
    for (int i = 0; i < 6000; ++i) {
        Scores scores{};
        // Every fourth case lies within 3e-12 of 100, where differences are tiny or exactly 0. The
        // others run from 45.00 to 155.00 in hundredths.
        for (double& score : scores)
            score = i % 4 == 0 ? 100 + nearMean(random) * 1e-12 : hundredths(random) / 100.0;
        // The criterion changes with each case and the basis after every seven: cases 0 to 6 take
        // basis 0, cases 7 to 13 take basis 1, so fourteen cases cover each combination.
        const AnalysisOptions options = analysisOptions(i % CriterionCount, (i / 7) % 2);
        const AnalysisResult full = AnalyseScores(scores, options);
        const AnalysisResult quick = AnalyseScores(scores, options, {&memo, true});
        const bool deviation = options.differenceBasis == DifferenceBasis::Deviation;
        // For the basis left out, a number is accepted in place of NaN only where the full
        // analysis has exactly 100, the answer for a zero difference, which needs no integration.
        for (int k = 0; k < IndexCount; ++k) {
            ASSERT_TRUE(sameBits(quick.percentLower[k], full.percentLower[k]));
            if (deviation)
                ASSERT_TRUE(sameBits(quick.deviationPercent[k], full.deviationPercent[k]));
            else
                ASSERT_TRUE(std::isnan(quick.deviationPercent[k]) ||
                            full.deviationPercent[k] == 100); // a deviation of 0
        }
        for (int p = 0; p < PairCount; ++p) {
            if (deviation)
                ASSERT_TRUE(std::isnan(quick.pairwisePercent[p]) ||
                            full.pairwisePercent[p] == 100); // a difference of 0
            else
                ASSERT_TRUE(sameBits(quick.pairwisePercent[p], full.pairwisePercent[p]));
        }
        // Flags and counts of both bases must agree, including those of the basis whose
        // percentages were left out: they come from the quotients, not from the percentages.
        ASSERT_EQ(quick.abnormallyLow, full.abnormallyLow);
        ASSERT_EQ(quick.abnormalDeviation, full.abnormalDeviation);
        ASSERT_EQ(quick.abnormalPair, full.abnormalPair);
        ASSERT_EQ(quick.lowCount, full.lowCount);
        ASSERT_EQ(quick.deviationCount, full.deviationCount);
        ASSERT_EQ(quick.pairwiseCount, full.pairwiseCount);
        ASSERT_EQ(quick.messages.size(), full.messages.size());
        ASSERT_TRUE(full.messages.empty());
    }
    // Without this the test would also pass if the memo were ignored and each figure integrated
    // afresh.
    EXPECT_GT(memo.filledPlaces(), 500u);
}

// What makes leaving a basis out safe: no integration of a difference can
// warn. Its argument lies between 2^-105 and 10 (see Analysis.cpp); these
// are the smallest, powers of two down to that bound, and the largest.
TEST(AnalyseScores, NoIntegrationOfADifferenceCanWarn) {
    // Runs from 1 down to 2^-105, 106 arguments in all.
    for (int power = 0; power <= 105; ++power)
        EXPECT_TRUE(NormalCdf(std::ldexp(1.0, -power)).converged) << power;
    // The first is just above the largest pair quotient, 110 / 15 / 0.87178 = 8.41, and the last
    // is the upper bound itself.
    for (double x : {8.42, 9.96, 10.0})
        EXPECT_TRUE(NormalCdf(x).converged) << x;
    // The smallest deviation there is: one score a unit in the last place
    // above 100, the others at 100.
    const Scores scores = {std::nextafter(100.0, 101.0), 100, 100, 100};
    // Checks the same through the whole analysis, without shortcuts, so that the differences are
    // really integrated under either basis.
    for (int basis = 0; basis < 2; ++basis)
        EXPECT_TRUE(AnalyseScores(scores, analysisOptions(4, basis)).messages.empty());
}

// The ends of the range, 45 and 155, are accepted, and the nearby 44.999 and 155.001 are not. The
// options are judged too: the last three rows have good scores and fail on the criterion or basis
// alone.
TEST(AnalyseScores, AcceptsWhatTheRangeChecksAccept) {
    struct Case {
        const char* name;
        std::array<double, IndexCount> scores;
        AnalysisOptions options;
        bool analysable;
    };
    // Comparisons with NaN are false, so a check that only rejected scores below 45 or above 155
    // would let it through; its row catches that.
    const double nan = std::nan("");
    const double infinity = HUGE_VAL;
    const Case cases[] = {
        {"the widest scores", {45, 155, 50, 150}, analysisOptions(6, 0), true},
        {"below 45", {44.999, 100, 100, 100}, analysisOptions(4, 1), false},
        {"above 155", {100, 155.001, 100, 100}, analysisOptions(4, 1), false},
        {"the widest range for every Index", {155, 45, 45, 155}, analysisOptions(0, 1), true},
        {"negative", {100, 100, -100, 100}, analysisOptions(4, 1), false},
        {"NaN", {100, nan, 100, 100}, analysisOptions(4, 1), false},
        {"infinity", {100, 100, 100, infinity}, analysisOptions(4, 1), false},
        {"1e8", {1e8, 100, 100, 100}, analysisOptions(4, 1), false},
        {"criterion 7", {100, 100, 100, 100}, analysisOptions(7, 1), false},
        {"criterion -1", {100, 100, 100, 100}, analysisOptions(-1, 1), false},
        {"basis 2", {100, 100, 100, 100}, analysisOptions(4, 2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAnalysable(c.scores, c.options), c.analysable) << c.name;
}

#ifndef NDEBUG
// Compiled only where NDEBUG is not defined, since assertions vanish otherwise and the calls would
// not stop. The pattern must appear in what the dying program prints, so a crash for some other
// reason does not pass.
TEST(AnalyseScoresDeathTest, DebugBuildsStopOnScoresNoRangeCheckAccepts) {
    EXPECT_DEATH(AnalyseScores({100, std::nan(""), 100, 100}, AnalysisOptions{}), "IsAnalysable");
    EXPECT_DEATH(AnalyseScores({1e8, 100, 100, 100}, AnalysisOptions{}), "IsAnalysable");
}
#endif

} // namespace
