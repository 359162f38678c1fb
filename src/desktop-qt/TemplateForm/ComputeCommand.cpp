// The Compute command and the worksheet's other steps: the session decides,
// the window carries out each step with Qt's calls.
#include "core/worksheet/WorksheetSession.h"
#include "desktop-qt/TemplateForm/TemplateForm.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/platform/Dialogs.h"

using namespace korvessa;

// Only the first phase starts here. When the scores pass, the session answers with a SaveWorksheet
// step, and carrying that out starts the second phase.
void TfrmTemplate::cmdComputeClick() {
    carryOut(m_session.compute(
        {scoreTexts(), RadioGroup1->itemIndex(), RadioGroup3->itemIndex(), notesLines()}));
}

void TfrmTemplate::carryOut(const WorksheetSteps& steps) {
    // Order matters: the session lists the steps so that each finds the state the earlier ones
    // left, such as the report's text appended before it is brought into view.
    for (const WorksheetStep& step : steps)
        carryOut(step);
}

void TfrmTemplate::carryOut(const WorksheetStep& step) {
    if (const auto* reject = std::get_if<RejectField>(&step)) {
        showMessage(reject->message);
        // The focus moves after the message, so that the rejected text is selected when the user
        // returns to the worksheet.
        scoreInputs()[static_cast<std::size_t>(reject->field)]->focusAndSelectAll();
    } else if (const auto* focus = std::get_if<FocusField>(&step)) {
        scoreInputs()[static_cast<std::size_t>(focus->field)]->focusAndSelectAll();
    } else if (const auto* save = std::get_if<SaveWorksheet>(&step)) {
        // The save has to be tried first, because its outcome decides what saveFinished returns.
        // Those steps are a new list, carried out by recursion inside this step; after a failed
        // save the list is empty and the worksheet stays as it is.
        const bool saved = m_dataFile.save(save->bytes);
        // The results window is made only for a report.
        carryOut(m_session.saveFinished(saved, saved ? m_results().textEnd() : ResultsTextEnd{}));
    } else if (const auto* warning = std::get_if<ShowWarning>(&step)) {
        showMessage(warning->message);
    } else if (const auto* results = std::get_if<ShowResults>(&step)) {
        TfrmTemplateResults& window = m_results();
        // Shown before the worksheet is hidden, so that one of the two windows is on screen
        // throughout.
        window.show();
        hide();
        window.setWindowTitle(QString::fromStdString(results->caption));
    } else if (const auto* append = std::get_if<AppendText>(&step)) {
        m_results().appendText(append->text);
    } else if (const auto* report = std::get_if<ShowNewReport>(&step)) {
        m_results().showNewReport(*report);
    } else if (std::holds_alternative<RedrawChart>(step)) {
        m_results().redrawChartIfOpen();
    } else if (std::holds_alternative<ClearEntries>(step)) {
        for (NumericEdit* input : inputs())
            input->clear();
        memoComments->clear();
    } else if (std::holds_alternative<DeleteSavedWorksheet>(step)) {
        m_dataFile.remove();
    }
}
