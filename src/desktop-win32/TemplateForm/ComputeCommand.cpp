// The Compute command: checks the four scores, saves the worksheet, analyses
// the scores and hands the report to the results window.
#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/layout/WorksheetLayout.h"
#include "core/worksheet/Compute.h"
#include "desktop-win32/TemplateForm/TemplateForm.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Text.h"

using namespace korvessa;

void TfrmTemplate::cmdComputeClick() {
    std::array<std::string, IndexCount> texts;
    std::array<std::string, IndexCount> fieldNames;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = windowText(txtInputs[i]);
        fieldNames[i] = windowText(Labels[i]);
    }
    const Result<IndexScores, FieldFailure> scores = CheckScoreTexts(texts, fieldNames);
    if (!scores.ok()) {
        showMessage(m_window, scores.failure().failure);
        focusAndSelectAll(txtInputs[static_cast<std::size_t>(IndexSlot(scores.failure().field))]);
        return;
    }
    if (!SaveCurrentData())
        return;

    const AnalysisOptions options =
        SelectedOptions(RadioGroup1.itemIndex(), RadioGroup3.itemIndex());
    const AnalysisResult result = AnalyseScores(scores.value(), options);
    for (const Failure& warning : result.messages)
        showMessage(m_window, warning);

    m_results->show();
    ShowWindow(m_window, SW_HIDE);
    m_results->setCaption(std::string(ResultsCaptionPrefix) + ApplicationTitle);
    m_results->appendReport(result, options, notesLines(), windowText(lblComments));
}
