// The abnormality analysis of one case's four WISC-IV Index scores.
#pragma once

#include "core/analysis/AnalysisOptions.h"
#include "core/common/Result.h"
#include "core/extended/Extended.h"

#include <array>
#include <vector>

namespace korvessa {

// The four Indices, in the order in which every array of four holds them.
enum class IndexId { VC, PR, WM, PS };
inline constexpr int IndexCount = 4;
// The place of an Index in the arrays of four.
constexpr int IndexSlot(IndexId index) {
    return static_cast<int>(index);
}

inline constexpr int PairCount = 6;
// Pairs in report order: VC-PR, VC-WM, VC-PS, PR-WM, PR-PS, WM-PS, each as the
// places of its two Indices.
inline constexpr std::array<std::array<int, 2>, PairCount> IndexPairs = [] {
    constexpr int VC = IndexSlot(IndexId::VC), PR = IndexSlot(IndexId::PR),
                  WM = IndexSlot(IndexId::WM), PS = IndexSlot(IndexId::PS);
    return std::array<std::array<int, 2>, PairCount>{
        {{VC, PR}, {VC, WM}, {VC, PS}, {PR, WM}, {PR, PS}, {WM, PS}}};
}();

struct CriterionOption {
    const char* percentLabel;
    double oneTailedZ;
    double twoTailedZ;
};

extern const std::array<CriterionOption, CriterionCount> CriterionOptions;
extern const std::array<double, IndexCount> DeviationSd;
// Stored constants whose square roots are the pairwise standard deviations.
extern const std::array<double, PairCount> PairwiseVariance;
// The pairwise standard deviations: the square roots of PairwiseVariance, each
// taken in extended precision and held as a double.
std::array<double, PairCount> PairwiseSd();

struct AnalysisResult {
    std::array<double, IndexCount> scores{};
    std::array<double, IndexCount> z{};
    double scoreMean = 0;
    double zMean = 0;
    std::array<double, IndexCount> percentLower{};
    std::array<double, IndexCount> deviationPercent{};
    std::array<double, PairCount> pairwisePercent{};
    // Which scores, deviations and pairs are abnormal under the criterion;
    // each count below is the number of its flags that are set.
    std::array<bool, IndexCount> abnormallyLow{};
    std::array<bool, IndexCount> abnormalDeviation{};
    std::array<bool, PairCount> abnormalPair{};
    int lowCount = 0;
    int deviationCount = 0;
    int pairwiseCount = 0;
    // The base rate of each count under the criterion: the percentage of the
    // population that shows as many abnormal results or more, from its table;
    // 100 for a count of 0, as the report prints it.
    double lowBaseRate = 0;
    double deviationBaseRate = 0;
    double pairwiseBaseRate = 0;
    // The warnings of the integrations, in the order they arose: TooManyStepsText
    // for each that did not converge, which the face shows before the
    // results. None arises for the scores IsAnalysable accepts.
    std::vector<Failure> messages;
};

// A score minus the case's score mean, and the first score of a pair minus the
// second, in extended precision.
inline Extended ScoreDeviation(const AnalysisResult& result, int index) {
    return static_cast<Extended>(result.scores[index]) - result.scoreMean;
}
inline Extended PairDifference(const AnalysisResult& result, int pair) {
    const auto [a, b] = IndexPairs[pair];
    return static_cast<Extended>(result.scores[a]) - result.scores[b];
}

// What AnalyseScores is made for: every score finite and from 45 to 155, the
// wide range of the range checks (VC and PR 45 to 155, WM and PS 50 to 150),
// so that every z lies within 11/3 of 0 and every argument of NormalCdf
// below 10; a criterion from 0 to 6 and one of the two bases. Outside that the
// results mean nothing (NaN, 1e8 or an infinity give percentages beyond 0 to
// 100 and integrations that take seconds) and a criterion out of range reads
// outside its table. Debug builds stop on such arguments.
bool IsAnalysable(const std::array<double, IndexCount>& scores, const AnalysisOptions& options);

class NormalCdfMemo;

// What a caller that analyses many cases may spare the analysis.
struct AnalysisShortcuts {
    // Where NormalCdf's results are remembered (shared by threads), if anywhere.
    NormalCdfMemo* memo = nullptr;
    // Whether the percentages of the difference basis not chosen may be left
    // out (NaN), for an output that shows the chosen basis alone, as the
    // report does. Nothing else changes: the flags and counts of that basis
    // need no integration, and for the scores IsAnalysable accepts those
    // integrations cannot warn (see Analysis.cpp), so the messages stay the
    // same. For other scores every percentage is computed.
    bool chosenBasisOnly = false;
};

AnalysisResult AnalyseScores(const std::array<double, IndexCount>& scores,
                             const AnalysisOptions& options);
AnalysisResult AnalyseScores(const std::array<double, IndexCount>& scores,
                             const AnalysisOptions& options, const AnalysisShortcuts& shortcuts);

} // namespace korvessa
