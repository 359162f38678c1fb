// The Compute command: checks the four scores, saves the worksheet, analyses
// the scores and hands the report to the results window.
#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/input/WorksheetFields.h"
#include "core/layout/WorksheetLayout.h"
#include "desktop-win32/TemplateForm/TemplateForm.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Text.h"

using namespace korvessa;

void TfrmTemplate::cmdComputeClick() {
    std::array<double, IndexCount> scores{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(IndexCount); ++i) {
        HWND input = txtInputs[i];
        const std::string fieldName = windowText(Labels[i]);
        const Result<double> score = ParseField(windowText(input), fieldName);
        const Result<void> accepted =
            score.ok() ? ScoreFields[i].checkRange(fieldName, score.value()) : score.failure();
        if (!accepted.ok()) {
            showMessage(m_window, accepted.failure());
            focusAndSelectAll(input);
            return;
        }
        scores[i] = score.value();
    }
    if (!SaveCurrentData())
        return;

    AnalysisOptions options;
    options.criterion = Criterion(RadioGroup1.itemIndex());
    options.differenceBasis = static_cast<DifferenceBasis>(RadioGroup3.itemIndex());
    const AnalysisResult result = AnalyseScores(scores, options);
    for (const Failure& warning : result.messages)
        showMessage(m_window, warning);

    m_results->show();
    ShowWindow(m_window, SW_HIDE);
    m_results->setCaption(std::string(ResultsCaptionPrefix) + ApplicationTitle);
    m_results->appendReport(result, options, notesLines(), windowText(lblComments));
}
