// The results text's state: the separator rule as reports are appended, and
// the case that the chart shows.
#include "core/worksheet/ResultsText.h"

#include "core/common/RegionalSettings.h"
#include "core/common/Seam.h"
#include "core/report/ReportLines.h"
#include "support/AnalysisOptionsOf.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvessa;

namespace {

const std::string Caption = "User's Notes:";

std::string reportAlone(const AnalysisResult& result, const AnalysisOptions& options) {
    return ComposeReportAfter({true, false}, result, options, {}, Caption, '.');
}

TEST(ResultsText, AppendsTheSeparatorOnlyAfterText) {
    const AnalysisOptions options = analysisOptions(4, 1);
    const AnalysisResult result = AnalyseScores({70, 85, 100, 115}, options);
    ResultsText text;
    const std::string first = text.appendReport({true, false}, result, options, {}, Caption);
    EXPECT_EQ(first, reportAlone(result, options));

    const std::string second = text.appendReport({false, true}, result, options, {}, Caption);
    const std::string separator = "\r\n\r\n\r\n" + std::string(ReportSeparatorRule) + "\r\n\r\n";
    EXPECT_EQ(second, separator + first);

    // Text typed after the last report: the report starts on a line of its own.
    const std::string third = text.appendReport({false, false}, result, options, {}, Caption);
    EXPECT_EQ(third, "\r\n" + separator + first);
}

TEST(ResultsText, RemembersTheCaseComputedLastForTheChart) {
    ResultsText text;
    EXPECT_FALSE(text.hasCase());
    const AnalysisOptions deviations = analysisOptions(4, 1);
    const AnalysisOptions pairs = analysisOptions(1, 0);
    (void)text.appendReport({true, false}, AnalyseScores({70, 85, 100, 115}, deviations),
                            deviations, {}, Caption);
    ASSERT_TRUE(text.hasCase());
    {
        FixedRegionalSettings comma(',');
        Installed<RegionalSettings> useComma(comma);
        (void)text.appendReport({false, true}, AnalyseScores({126, 100, 100, 100}, pairs), pairs,
                                {}, Caption);
    }
    // The second case, with the decimal separator of its report, though the
    // regional settings have changed since.
    const ProfileChartModel chart = text.lastChart();
    EXPECT_EQ(chart.criterionLabel, "15.87%");
    EXPECT_EQ(chart.differences.size(), std::size_t(PairCount));
    EXPECT_NE(chart.scores[0].lowerText.find(','), std::string::npos) << chart.scores[0].lowerText;
}

} // namespace
