// The Compute command: checks the four scores, saves the worksheet, analyses
// the scores and hands the report to the results window.
#include "Metrics_Papers/ModuleStrings.h"
#include "Metrics_Papers/NumericInput.h"
#include "Metrics_Papers/WorksheetFields.h"
#include "TemplateForm/TemplateForm.h"
#include "TemplateForm/WorksheetLayout.h"
#include "TemplateResults/TemplateResults.h"
#include "analysis/Analysis.h"

#include <QLabel>

// Stops at the first score that fails and puts the focus there, so the later fields stay unread,
// and nothing is saved or analysed until all four have passed.
void TfrmTemplate::cmdComputeClick() {
    std::array<double, IndexCount> scores{};
    for (int i = 0; i < IndexCount; ++i) {
        NumericEdit* input = scoreInputs()[i];
        const std::string fieldName = scoreLabels()[i]->text().toStdString();
        scores[i] = ParseField(input->text().toStdString(), fieldName);
        // ParseField reports a rejection through InputError, which covers only the latest call, so
        // it is read before the next field is parsed; the range check then sees only accepted
        // numbers.
        if (InputError || !ScoreFields[i].checkRange(fieldName, scores[i])) {
            input->focusAndSelectAll();
            return;
        }
    }
    // A failed save ends the command with the worksheet still showing and no report added.
    if (!SaveCurrentData())
        return;

    AnalysisOptions options;
    // The item's position goes straight into the options, so reordering the radio buttons would
    // change the analysis.
    options.criterion = RadioGroup1->itemIndex();
    options.differenceBasis = RadioGroup3->itemIndex();
    const AnalysisResult result = AnalyseScores(scores, options);

    frmTemplateResults->show();
    hide();
    frmTemplateResults->setWindowTitle(QString::fromLatin1(ResultsCaptionPrefix) +
                                       QString::fromStdString(ApplicationTitle));
    frmTemplateResults->appendReport(result, options, notesLines(),
                                     lblComments->text().toStdString());
}
