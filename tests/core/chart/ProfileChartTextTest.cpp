// The chart as a screen reader reads it: every mark with the figures the
// chart shows beside it and its flag, in the chart's order.
#include "core/chart/ProfileChartText.h"

#include "core/analysis/Analysis.h"
#include "support/AnalysisOptionsOf.h"

#include <gtest/gtest.h>

using namespace korvessa;

TEST(ProfileChartTextTest, namesEveryMarkWithItsFiguresAndFlags) {
    // Criterion 5%, pairwise differences.
    const AnalysisOptions options = analysisOptions(4, 0);
    const ProfileChartModel chart =
        buildProfileChart(AnalyseScores({70, 85, 100, 115}, options), options, '.');
    EXPECT_EQ(
        profileChartText(chart),
        "Index scores (% of population scoring lower): VC 70, 2.28% (Abnormal at 5%); "
        "PR 85, 15.87%; WM 100, 50.00%; PS 115, 84.13%.\n"
        "Pairwise differences (Index points): VC \u2212 PR -15, 25.135% larger; "
        "VC \u2212 WM -30, 3.301% larger (Abnormal at 5%); "
        "VC \u2212 PS -45, 0.496% larger (Abnormal at 5%); PR \u2212 WM -15, 30.743% larger; "
        "PR \u2212 PS -30, 4.335% larger (Abnormal at 5%); WM \u2212 PS -15, 36.131% larger.\n" +
            chart.summary + "\n");
}

TEST(ProfileChartTextTest, deviationsWithTheDecimalSeparatorOfTheChart) {
    // Criterion 15.87%, deviations from the mean, a decimal comma.
    const AnalysisOptions options = analysisOptions(1, 1);
    const ProfileChartModel chart =
        buildProfileChart(AnalyseScores({100, 95, 110, 87}, options), options, ',');
    EXPECT_EQ(profileChartText(chart),
              "Index scores (% of population scoring lower): VC 100, 50,00%; PR 95, 36,94%; "
              "WM 110, 74,75%; PS 87, 19,31%.\n"
              "Deviations from the case's mean (Index points): VC \u2212 mean 2,00, 81,508% "
              "larger; PR \u2212 mean -3,00, 71,726% larger; WM \u2212 mean 12,00, 20,018% "
              "larger; PS \u2212 mean -11,00, 27,957% larger.\n" +
                  chart.summary + "\n");
}
