/*
 * Composes the text a report adds and keeps its case, so that the chart can be built later without
 * reading the results text.
 */
#include "core/worksheet/ResultsText.h"

#include "core/common/RegionalSettings.h"

namespace korvessa {

std::string ResultsText::appendReport(ResultsTextEnd end, const AnalysisResult& result,
                                      const AnalysisOptions& options,
                                      const std::vector<std::string>& notesLines,
                                      const std::string& notesCaption) {
    const char decimalSeparator = RegionalDecimalSeparator();
    std::string added =
        ComposeReportAfter(end, result, options, notesLines, notesCaption, decimalSeparator);
    m_lastCase = ComputedCase{result, options, decimalSeparator};
    return added;
}

ProfileChartModel ResultsText::lastChart() const {
    // Uses the separator stored with the case, so a later change of regional settings does not
    // alter the chart. Requires hasCase().
    return buildProfileChart(m_lastCase->result, m_lastCase->options, m_lastCase->decimalSeparator);
}

} // namespace korvessa
