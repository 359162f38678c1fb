// The Compute command: checks the four scores, saves the worksheet, analyses
// the scores and hands the report to the results window.
#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/layout/WorksheetLayout.h"
#include "core/worksheet/Compute.h"
#include "desktop-qt/TemplateForm/TemplateForm.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/platform/Dialogs.h"

#include <QLabel>

using namespace korvessa;

void TfrmTemplate::cmdComputeClick() {
    std::array<std::string, IndexCount> texts;
    std::array<std::string, IndexCount> fieldNames;
    for (int i = 0; i < IndexCount; ++i) {
        texts[i] = scoreInputs()[i]->text().toStdString();
        fieldNames[i] = scoreLabels()[i]->text().toStdString();
    }
    const Result<IndexScores, FieldFailure> scores = CheckScoreTexts(texts, fieldNames);
    if (!scores.ok()) {
        showMessage(scores.failure().failure);
        scoreInputs()[IndexSlot(scores.failure().field)]->focusAndSelectAll();
        return;
    }
    if (!SaveCurrentData())
        return;

    const AnalysisOptions options =
        SelectedOptions(RadioGroup1->itemIndex(), RadioGroup3->itemIndex());
    const AnalysisResult result = AnalyseScores(scores.value(), options);
    for (const Failure& warning : result.messages)
        showMessage(warning);

    TfrmTemplateResults& results = m_results();
    results.show();
    hide();
    results.setWindowTitle(QString::fromLatin1(ResultsCaptionPrefix) +
                           QString::fromLatin1(ApplicationTitle));
    results.appendReport(result, options, notesLines(), lblComments->text().toStdString());
}
