// The results window: the reports made since start-up in an editable text,
// saved to a file, printed, cleared; the way back to the worksheet and out
// of the program.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/report/Report.h"
#include "core/worksheet/WorksheetSession.h"
#include "desktop-win32/ProfileChart/ProfileChartWindow.h"
#include "desktop-win32/platform/ControlLayout.h"
#include "desktop-win32/platform/Dpi.h"
#include "desktop-win32/platform/KeyboardNavigation.h"
#include "desktop-win32/platform/OptionGroup.h"
#include "desktop-win32/platform/SaveDialog.h"
#include "desktop-win32/platform/Window.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TfrmTemplateResults {
public:
    // session: the worksheet's, whose case computed last the chart shows.
    explicit TfrmTemplateResults(const korvessa::WorksheetSession& session);
    TfrmTemplateResults(const TfrmTemplateResults&) = delete;
    TfrmTemplateResults& operator=(const TfrmTemplateResults&) = delete;

    // Creates the window, hidden.
    void create(HINSTANCE instance, HICON icon, HICON smallIcon);
    HWND handle() const { return m_window; }
    // Shows the window (centred the first time) in front of other programs'.
    void show();
    void hide();
    void setCaption(const std::string& caption);
    // Compute's steps that the results window carries out: the text
    // appended at the end of memoResults; the report just appended brought
    // into view from its first line, the caret at the text's end; the chart
    // of the new case offered, and drawn again if it is open.
    void appendText(const std::string& text);
    void showNewReport(const korvessa::ShowNewReport& report);
    void redrawChartIfOpen();
    // What a report appended now needs to know of the results text.
    korvessa::ResultsTextEnd textEnd() const;
    // The results text as saved: UTF-8 with CR LF line ends.
    std::string resultsText() const;
    bool handleKeyboard(const MSG& message) {
        return m_chartWindow.handleKeyboard(message) || m_keyboard.handle(message);
    }

    // Called by Return to Worksheet after the window has hidden itself.
    std::function<void()> onReturn;

    // The controls' ids, for the tests that drive the window.
    enum : int {
        IdMemo = 101,
        IdSaveOutput,
        IdClearResults,
        IdReturn,
        IdExit,
        IdPrintAll,
        IdPrintSelection,
        IdProfileChart,
    };

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createMenu();
    void createControls();
    void printText(const std::string& text);

    void cmdSaveOutputClick();
    void cmdClearResultsClick();
    void cmdReturnClick();
    void cmdExitClick();
    void mnuPrintClick();
    void mnuPrintSelectionClick();
    void mnuProfileChartClick();
    void showLastChart();

    HWND m_window = nullptr;
    HWND memoResults = nullptr;
    HWND cmdSaveOutput = nullptr;
    HWND cmdClearResults = nullptr;
    HWND cmdReturn = nullptr;
    HWND cmdExit = nullptr;
    HWND m_lastFocus = nullptr;
    ControlLayout m_layout;
    KeyboardNavigation m_keyboard;
    SaveDialog SaveDialog1;
    bool m_shownBefore = false;
    // Whether the chart was on screen when the window was hidden.
    bool m_chartWithResults = false;
    HMENU m_chartMenu = nullptr;
    const korvessa::WorksheetSession& m_session;
    // Where the text appended last began, in UTF-16 units.
    int m_appendedAt = 0;
    ProfileChartWindow m_chartWindow;
};
