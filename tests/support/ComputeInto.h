// A Compute as the worksheet hands it to the results window, for the tests
// and benchmarks that use the results window alone: the session's steps
// that the results window carries out, carried out on it.
#pragma once

#include "core/input/SavedWorksheetFormat.h"
#include "core/worksheet/WorksheetSession.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

template <class ResultsWindow>
void computeInto(ResultsWindow& window, korvessa::WorksheetSession& session,
                 const std::array<double, korvessa::IndexCount>& scores,
                 const korvessa::AnalysisOptions& options,
                 const std::vector<std::string>& notesLines = {}) {
    using namespace korvessa;
    ScoreTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = FormatGeneral6(scores[i]);
    (void)session.compute(
        {texts, options.criterion.row(), static_cast<int>(options.differenceBasis), notesLines});
    for (const WorksheetStep& step : session.saveFinished(true, window.textEnd())) {
        if (const auto* append = std::get_if<AppendText>(&step))
            window.appendText(append->text);
        else if (const auto* report = std::get_if<ShowNewReport>(&step))
            window.showNewReport(*report);
        else if (std::holds_alternative<RedrawChart>(step))
            window.redrawChartIfOpen();
    }
}
