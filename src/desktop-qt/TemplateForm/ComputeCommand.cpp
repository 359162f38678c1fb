// The Compute command: checks the four scores, saves the worksheet, analyses
// the scores and hands the report to the results window.
#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/input/WorksheetFields.h"
#include "core/layout/WorksheetLayout.h"
#include "desktop-qt/TemplateForm/TemplateForm.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/platform/Dialogs.h"

#include <QLabel>

using namespace korvessa;

void TfrmTemplate::cmdComputeClick() {
    std::array<double, IndexCount> scores{};
    for (int i = 0; i < IndexCount; ++i) {
        NumericEdit* input = scoreInputs()[i];
        const std::string fieldName = scoreLabels()[i]->text().toStdString();
        const Result<double> score = ParseField(input->text().toStdString(), fieldName);
        const Result<void> accepted =
            score.ok() ? ScoreFields[i].checkRange(fieldName, score.value()) : score.failure();
        if (!accepted.ok()) {
            showMessage(accepted.failure());
            input->focusAndSelectAll();
            return;
        }
        scores[i] = score.value();
    }
    if (!SaveCurrentData())
        return;

    AnalysisOptions options;
    options.criterion = Criterion(RadioGroup1->itemIndex());
    options.differenceBasis = static_cast<DifferenceBasis>(RadioGroup3->itemIndex());
    const AnalysisResult result = AnalyseScores(scores, options);
    for (const Failure& warning : result.messages)
        showMessage(warning);

    TfrmTemplateResults& results = m_results();
    results.show();
    hide();
    results.setWindowTitle(QString::fromLatin1(ResultsCaptionPrefix) +
                           QString::fromLatin1(ApplicationTitle));
    results.appendReport(result, options, notesLines(), lblComments->text().toStdString());
}
