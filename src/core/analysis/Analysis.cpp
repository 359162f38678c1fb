#include "core/analysis/Analysis.h"

#include "core/analysis/BaseRates.h"
#include "core/distribution/NormalDistribution.h"
#include "core/input/NumericInput.h"

#include <cassert>
#include <cmath>

namespace korvessa {

constexpr std::array<CriterionOption, CriterionCount> CriterionOptions = {{
    {"25%", -0.67449, 1.150349},
    {"15.87%", -1.0, 1.40961},
    {"15%", -1.0364334, 1.4395315},
    {"10%", -1.281552, 1.644854},
    {"5%", -1.644854, 1.959964},
    {"2%", -2.053749, 2.326348},
    {"1%", -2.326348, 2.575829},
}};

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
        sum = static_cast<double>(static_cast<Extended>(sum) + value);
    return sum / 4;
}

// NormalCdf(x), keeping the warning of an integration that did not converge.
double Probability(double x, std::vector<Failure>& messages) {
    const Estimate p = NormalCdf(x);
    if (!p.converged)
        messages.push_back(Failure{TooManyStepsText, FailureMeaning::IntegrationWarning});
    return p.value;
}

double PercentLower(double z, std::vector<Failure>& messages) {
    if (z == 0)
        return 50;
    return static_cast<double>(Probability(z, messages) * Extended(100));
}

// A difference d judged against the standard deviation s of such differences:
// the percentage of the population showing a larger one regardless of sign,
// and whether it is abnormal under the criterion.
struct DifferenceJudgement {
    double percent;
    bool abnormal;
};

DifferenceJudgement JudgeDifference(Extended d, double s, double twoTailedZ,
                                    std::vector<Failure>& messages) {
    if (d == 0)
        return {100, false};
    const Extended quotient = ExtendedAbs(d / s);
    const Extended tail = Extended(1) - Probability(static_cast<double>(quotient), messages);
    return {static_cast<double>(tail * Extended(200)), quotient > twoTailedZ};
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

AnalysisResult AnalyseScores(const std::array<double, IndexCount>& scores,
                             const AnalysisOptions& options) {
    assert(IsAnalysable(scores, options));
    const CriterionOption& criterion = CriterionOptions[options.criterion.row()];
    AnalysisResult r;
    r.scores = scores;
    for (int i = 0; i < IndexCount; ++i)
        r.z[i] = ZScore(scores[i]);
    r.scoreMean = ScoreMean(scores);
    r.zMean = ZMean(r.z);

    for (int i = 0; i < IndexCount; ++i) {
        r.percentLower[i] = PercentLower(r.z[i], r.messages);
        r.abnormallyLow[i] = r.z[i] < criterion.oneTailedZ;
    }

    const std::array<double, PairCount> pairwiseSd = PairwiseSd();
    for (int p = 0; p < PairCount; ++p) {
        const auto [a, b] = IndexPairs[p];
        const Extended d = static_cast<Extended>(r.z[a]) - r.z[b];
        const DifferenceJudgement j =
            JudgeDifference(d, pairwiseSd[p], criterion.twoTailedZ, r.messages);
        r.pairwisePercent[p] = j.percent;
        r.abnormalPair[p] = j.abnormal;
    }

    for (int i = 0; i < IndexCount; ++i) {
        const Extended d = static_cast<Extended>(r.z[i]) - r.zMean;
        const DifferenceJudgement j =
            JudgeDifference(d, DeviationSd[i], criterion.twoTailedZ, r.messages);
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
