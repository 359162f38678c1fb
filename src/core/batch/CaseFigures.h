// The figures of one case, in the order and with the names of the --csv
// output's columns (after the row number and the carried columns): the one
// place that says which figures a case has and in what order, for the --csv
// writer and for every other face that hands the figures on as columns.
#pragma once

#include "core/analysis/Analysis.h"

#include <array>
#include <string_view>

namespace korvessa {

inline constexpr int CaseFigureCount = 37;

// A column of figures: its name, and whether its figures are whole numbers
// (the options, the counts) rather than doubles.
struct CaseFigureColumn {
    std::string_view name;
    bool whole;
};

inline constexpr std::array<CaseFigureColumn, CaseFigureCount> CaseFigureColumns = {{
    {"criterion", true},
    {"basis", true},
    {"vc", false},
    {"pr", false},
    {"wm", false},
    {"ps", false},
    {"vc_percent_lower", false},
    {"pr_percent_lower", false},
    {"wm_percent_lower", false},
    {"ps_percent_lower", false},
    {"score_mean", false},
    {"vc_deviation", false},
    {"pr_deviation", false},
    {"wm_deviation", false},
    {"ps_deviation", false},
    {"vc_deviation_percent", false},
    {"pr_deviation_percent", false},
    {"wm_deviation_percent", false},
    {"ps_deviation_percent", false},
    {"vc_pr_difference", false},
    {"vc_wm_difference", false},
    {"vc_ps_difference", false},
    {"pr_wm_difference", false},
    {"pr_ps_difference", false},
    {"wm_ps_difference", false},
    {"vc_pr_percent", false},
    {"vc_wm_percent", false},
    {"vc_ps_percent", false},
    {"pr_wm_percent", false},
    {"pr_ps_percent", false},
    {"wm_ps_percent", false},
    {"low_count", true},
    {"deviation_count", true},
    {"pairwise_count", true},
    {"low_base_rate", false},
    {"deviation_base_rate", false},
    {"pairwise_base_rate", false},
}};

// Hands each figure of the case to figure, in column order: an int for a
// whole column, a double for the others. The criterion and the basis are
// their numbers (0 to 6, 0 or 1), as the batch command's option columns
// number them; the base rate of a count of 0 is 100.
template <typename Figure>
void ForEachCaseFigure(const AnalysisOptions& options, const AnalysisResult& result,
                       Figure&& figure) {
    figure(options.criterion.row());
    figure(static_cast<int>(options.differenceBasis));
    for (const double score : result.scores)
        figure(score);
    for (const double percent : result.percentLower)
        figure(percent);
    figure(result.scoreMean);
    for (int i = 0; i < IndexCount; ++i)
        figure(static_cast<double>(ScoreDeviation(result, i)));
    for (const double percent : result.deviationPercent)
        figure(percent);
    for (int p = 0; p < PairCount; ++p)
        figure(static_cast<double>(PairDifference(result, p)));
    for (const double percent : result.pairwisePercent)
        figure(percent);
    figure(result.lowCount);
    figure(result.deviationCount);
    figure(result.pairwiseCount);
    figure(result.lowBaseRate);
    figure(result.deviationBaseRate);
    figure(result.pairwiseBaseRate);
}

} // namespace korvessa
