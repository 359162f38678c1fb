#include "core/analysis/Analysis.h"

#include "core/analysis/BaseRates.h"
#include "core/distribution/NormalCdfMemo.h"
#include "core/distribution/NormalDistribution.h"
#include "core/input/NumericInput.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace korvessa {

// The extern declarations in the header give these tables external linkage, which constexpr alone
// would not. The first z is negative because it cuts off low scores; the second is compared with
// magnitudes and shares its percentage between both tails, so 1.644854 serves 5% in one tail and
// 10% in two.
constexpr std::array<CriterionOption, CriterionCount> CriterionOptions = {{
    {"25%", -0.67449, 1.150349},
    {"15.87%", -1.0, 1.40961},
    {"15%", -1.0364334, 1.4395315},
    {"10%", -1.281552, 1.644854},
    {"5%", -1.644854, 1.959964},
    {"2%", -2.053749, 2.326348},
    {"1%", -2.326348, 2.575829},
}};

// In z units, by index: in the 5% row a VC deviation is abnormal beyond 1.959964 × 0.5701 = 1.117,
// about 16.8 score points.
constexpr std::array<double, IndexCount> DeviationSd = {0.5701, 0.5523, 0.6245, 0.6782};

constexpr std::array<double, PairCount> PairwiseVariance = {0.76, 0.88, 1.14, 0.96, 0.98, 1.2};

namespace {

constexpr Extended IndexMean = 100;
constexpr Extended IndexSd = 15;

double ZScore(double score) {
    return static_cast<double>((score - IndexMean) / IndexSd);
}

double ScoreMean(const std::array<double, IndexCount>& scores) {
    Extended sum = 0;
    for (double score : scores)
        sum += score;
    return static_cast<double>(sum) / 4;
}

// The running sum is stored after every addition.
double ZMean(const std::array<double, IndexCount>& z) {
    double sum = 0;
    for (double value : z)
        sum = ExtendedSumToDouble(sum, value);
    return sum / 4;
}

// NormalCdf's results, from the memo when there is one, and the warnings of
// the integrations that did not converge.
class Probabilities {
public:
    Probabilities(NormalCdfMemo* memo, std::vector<Failure>& messages)
        : m_memo(memo), m_messages(messages) {}

    // Tells the memo which arguments are coming, so that it can fetch
    // their places from memory together rather than one after another.
    void expect(double x) const {
        if (m_memo && x != 0)
            m_memo->prefetch(x);
    }

    double of(double x) {
        const Estimate p = m_memo ? m_memo->NormalCdf(x) : NormalCdf(x);
        if (!p.converged)
            m_messages.push_back(Failure{TooManyStepsText, FailureMeaning::IntegrationWarning});
        return p.value;
    }

private:
    NormalCdfMemo* m_memo;
    std::vector<Failure>& m_messages;
};

double PercentLower(double z, Probabilities& probabilities) {
    if (z == 0)
        return 50;
    return static_cast<double>(probabilities.of(z) * Extended(100));
}

// A difference d judged against the standard deviation s of such differences:
// the percentage of the population showing a larger one regardless of sign,
// and whether it is abnormal under the criterion.
struct DifferenceJudgement {
    double percent;
    bool abnormal;
};

// A difference and its size in standard deviations, |d| / s.
struct Difference {
    Extended d;
    Extended quotient;
};

Difference DifferenceOf(Extended d, double s) {
    return {d, ExtendedAbs(d / s)};
}

// Without probabilities, only whether the difference is abnormal: the
// percentage is then NaN.
DifferenceJudgement JudgeDifference(Difference difference, double twoTailedZ,
                                    Probabilities* probabilities) {
    if (difference.d == 0)
        return {100, false};
    const Extended quotient = difference.quotient;
    const bool abnormal = quotient > twoTailedZ;
    if (!probabilities)
        return {std::numeric_limits<double>::quiet_NaN(), abnormal};
    const Extended tail = Extended(1) - probabilities->of(static_cast<double>(quotient));
    return {static_cast<double>(tail * Extended(200)), abnormal};
}

// Every argument the analysis will ask NormalCdf for: the z scores, and the
// quotients of the bases whose percentages are computed.
template <std::size_t Pairs, std::size_t Indexes>
void ExpectArguments(const std::array<double, Indexes>& z,
                     const std::array<Difference, Pairs>& pairs, const Probabilities* pairwise,
                     const std::array<Difference, Indexes>& deviations,
                     const Probabilities* deviation, const Probabilities& probabilities) {
    for (const double each : z)
        probabilities.expect(each);
    for (const Difference& each : pairs)
        if (pairwise)
            pairwise->expect(static_cast<double>(each.quotient));
    for (const Difference& each : deviations)
        if (deviation)
            deviation->expect(static_cast<double>(each.quotient));
}

template <std::size_t N> int CountSet(const std::array<bool, N>& flags) {
    int count = 0;
    for (bool flag : flags)
        count += flag;
    return count;
}

// Everyone shows no abnormal result or more; a count of 0 has no column in
// the tables.
double BaseRateOfCount(BaseRateTable table, Criterion criterion, int count) {
    return count == 0 ? 100.0 : BaseRate(table, criterion, count);
}

} // namespace

std::array<double, PairCount> PairwiseSd() {
    std::array<double, PairCount> sd{};
    for (int p = 0; p < PairCount; ++p)
        sd[p] = static_cast<double>(ExtendedSqrt(static_cast<Extended>(PairwiseVariance[p])));
    return sd;
}

bool IsAnalysable(const std::array<double, IndexCount>& scores, const AnalysisOptions& options) {
    for (const double score : scores)
        if (!(score >= WideRangeLow && score <= WideRangeHigh))
            return false;
    return options.criterion.row() >= 0 && options.criterion.row() < CriterionCount &&
           (options.differenceBasis == DifferenceBasis::Pairwise ||
            options.differenceBasis == DifferenceBasis::Deviation);
}

// Leaving out the basis not chosen changes no output byte, for these
// reasons. Its percentages are all that need an integration: its flags
// compare the quotient with the criterion's z and its count adds them up.
// And its integrations cannot warn: each integrates the density from 0 to a
// quotient q = |d| / s with d != 0 (d == 0 is judged without one). The
// scores lie in [45, 155], so every z and zMean is 0 or at least 2^-50 in
// magnitude and a multiple of 2^-104, |d| >= 2^-104 and q >= 2^-105; |d| is
// at most 22/3 between two scores (q <= 8.42 with the smallest pairwise s,
// 0.8718) and 3/4 of that from the mean (q <= 9.96 with s = 0.5523). On
// (0, 10] the Simpson estimate after stage n (2^(n-1) parts of width h) is
// within x h^4 max|f| / 180 of the integral, max|f| = 3 f(0) < 1.2,
// and the integral is at least 0.242 x (x <= 1) or 0.34 (x >= 1): at stage
// 10 and after, within 3e-8 of it relatively, rounding (below 1e-12 with at
// most 2^18 points summed, the values far above the subnormals) included.
// So S(10) and S(11) agree within the tolerance of 1e-6, and the integration
// returns by stage 11, long before the last stage (the stage-3 rule only
// looks further on). NormalDistribution.h notes that none takes more than 7.
AnalysisResult AnalyseScores(const std::array<double, IndexCount>& scores,
                             const AnalysisOptions& options) {
    return AnalyseScores(scores, options, AnalysisShortcuts{});
}

AnalysisResult AnalyseScores(const std::array<double, IndexCount>& scores,
                             const AnalysisOptions& options, const AnalysisShortcuts& shortcuts) {
    assert(IsAnalysable(scores, options));
    const CriterionOption& criterion = CriterionOptions[options.criterion.row()];
    AnalysisResult r;
    Probabilities probabilities(shortcuts.memo, r.messages);
    const bool bothBases = !shortcuts.chosenBasisOnly || !IsAnalysable(scores, options);
    Probabilities* const pairwise =
        bothBases || options.differenceBasis == DifferenceBasis::Pairwise ? &probabilities
                                                                          : nullptr;
    Probabilities* const deviation =
        bothBases || options.differenceBasis == DifferenceBasis::Deviation ? &probabilities
                                                                           : nullptr;
    r.scores = scores;
    for (int i = 0; i < IndexCount; ++i)
        r.z[i] = ZScore(scores[i]);
    r.scoreMean = ScoreMean(scores);
    r.zMean = ZMean(r.z);

    const std::array<double, PairCount> pairwiseSd = PairwiseSd();
    std::array<Difference, PairCount> pairs{};
    for (int p = 0; p < PairCount; ++p) {
        const auto [a, b] = IndexPairs[p];
        pairs[p] = DifferenceOf(static_cast<Extended>(r.z[a]) - r.z[b], pairwiseSd[p]);
    }
    std::array<Difference, IndexCount> deviations{};
    for (int i = 0; i < IndexCount; ++i)
        deviations[i] = DifferenceOf(static_cast<Extended>(r.z[i]) - r.zMean, DeviationSd[i]);
    ExpectArguments(r.z, pairs, pairwise, deviations, deviation, probabilities);

    for (int i = 0; i < IndexCount; ++i) {
        r.percentLower[i] = PercentLower(r.z[i], probabilities);
        r.abnormallyLow[i] = r.z[i] < criterion.oneTailedZ;
    }

    for (int p = 0; p < PairCount; ++p) {
        const DifferenceJudgement j = JudgeDifference(pairs[p], criterion.twoTailedZ, pairwise);
        r.pairwisePercent[p] = j.percent;
        r.abnormalPair[p] = j.abnormal;
    }

    for (int i = 0; i < IndexCount; ++i) {
        const DifferenceJudgement j =
            JudgeDifference(deviations[i], criterion.twoTailedZ, deviation);
        r.deviationPercent[i] = j.percent;
        r.abnormalDeviation[i] = j.abnormal;
    }

    r.lowCount = CountSet(r.abnormallyLow);
    r.deviationCount = CountSet(r.abnormalDeviation);
    r.pairwiseCount = CountSet(r.abnormalPair);
    r.lowBaseRate = BaseRateOfCount(BaseRateTable::LowScore, options.criterion, r.lowCount);
    r.deviationBaseRate =
        BaseRateOfCount(BaseRateTable::Deviation, options.criterion, r.deviationCount);
    r.pairwiseBaseRate =
        BaseRateOfCount(BaseRateTable::Pairwise, options.criterion, r.pairwiseCount);
    return r;
}

} // namespace korvessa
