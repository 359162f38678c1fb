// The Compute command and the worksheet's other steps: the session decides,
// the window carries out each step with Win32's calls.
#include "core/worksheet/WorksheetSession.h"
#include "desktop-win32/TemplateForm/TemplateForm.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Text.h"

using namespace korvessa;

// The notes go in as the lines the field shows, so a wrap at its width splits them as a typed line
// end does.
void TfrmTemplate::cmdComputeClick() {
    carryOut(m_session.compute(
        {scoreTexts(), RadioGroup1.itemIndex(), RadioGroup3.itemIndex(), notesLines()}));
}

// Steps run strictly in list order; one that yields further steps finishes those before the next
// begins.
void TfrmTemplate::carryOut(const WorksheetSteps& steps) {
    for (const WorksheetStep& step : steps)
        carryOut(step);
}

void TfrmTemplate::carryOut(const WorksheetStep& step) {
    if (const auto* reject = std::get_if<RejectField>(&step)) {
        showMessage(m_window, reject->message);
        // The field's value is the index into txtInputs, unchecked, so its numbering must match
        // the order of the inputs.
        focusAndSelectAll(txtInputs[static_cast<std::size_t>(reject->field)]);
    } else if (const auto* focus = std::get_if<FocusField>(&step)) {
        focusAndSelectAll(txtInputs[static_cast<std::size_t>(focus->field)]);
    } else if (const auto* save = std::get_if<SaveWorksheet>(&step)) {
        const bool saved = m_dataFile.save(m_window, save->bytes);
        // A failed save has already shown its error box; the session still gets the outcome, with
        // the results' text end taken before any follow-up step appends, and its answer is carried
        // out here by recursion.
        carryOut(m_session.saveFinished(saved, m_results->textEnd()));
    } else if (const auto* warning = std::get_if<ShowWarning>(&step)) {
        showMessage(m_window, warning->message);
    } else if (const auto* results = std::get_if<ShowResults>(&step)) {
        m_results->show();
        // Hidden only after the results window is shown.
        ShowWindow(m_window, SW_HIDE);
        m_results->setCaption(results->caption);
    } else if (const auto* append = std::get_if<AppendText>(&step)) {
        m_results->appendText(append->text);
    } else if (const auto* report = std::get_if<ShowNewReport>(&step)) {
        m_results->showNewReport(*report);
    } else if (std::holds_alternative<RedrawChart>(step)) {
        m_results->redrawChartIfOpen();
    } else if (std::holds_alternative<ClearEntries>(step)) {
        // Covers the four hidden inputs too; the option groups keep their choices.
        for (HWND input : inputs())
            SetWindowTextW(input, L"");
        SetWindowTextW(memoComments, L"");
    } else if (std::holds_alternative<DeleteSavedWorksheet>(step)) {
        m_dataFile.remove();
    }
}
