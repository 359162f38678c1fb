// What a results text keeps besides its text, which the face's control holds
// (the user may edit it): the case computed last, which the profile chart
// shows. Each face with a results window owns one.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/chart/ProfileChartModel.h"
#include "core/report/Report.h"

#include <optional>
#include <string>
#include <vector>

namespace korvessa {

class ResultsText {
public:
    // The text that the report of a case adds to a results text whose end is
    // described by end (the separator first when the text is not empty), in
    // the decimal separator of the regional settings in use; the case is
    // remembered, with that separator, for the chart.
    std::string appendReport(ResultsTextEnd end, const AnalysisResult& result,
                             const AnalysisOptions& options,
                             const std::vector<std::string>& notesLines,
                             const std::string& notesCaption);

    // Whether a case has been computed, so that there is a chart to show.
    bool hasCase() const { return m_lastCase.has_value(); }
    // The profile chart of the case computed last; only when hasCase().
    ProfileChartModel lastChart() const;

private:
    struct ComputedCase {
        AnalysisResult result;
        AnalysisOptions options;
        char decimalSeparator;
    };
    std::optional<ComputedCase> m_lastCase;
};

} // namespace korvessa
