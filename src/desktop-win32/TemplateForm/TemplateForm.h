// The worksheet window, the program's main window: the description, the
// notes, the four score inputs, the two option groups and the Compute,
// Clear Data and Exit buttons.
#pragma once

#include "core/worksheet/WorksheetSession.h"
#include "desktop-win32/TemplateForm/SavedWorksheetFile.h"
#include "desktop-win32/TemplateResults/TemplateResults.h"
#include "desktop-win32/platform/ControlLayout.h"
#include "desktop-win32/platform/Dpi.h"
#include "desktop-win32/platform/KeyboardNavigation.h"
#include "desktop-win32/platform/OptionGroup.h"
#include "desktop-win32/platform/Window.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

class TfrmTemplate {
public:
    // The saved worksheet lies in dataFolder; session holds the worksheet's
    // behaviour, which the window carries out.
    TfrmTemplate(std::wstring dataFolder, korvessa::WorksheetSession& session);
    TfrmTemplate(const TfrmTemplate&) = delete;
    TfrmTemplate& operator=(const TfrmTemplate&) = delete;

    // Creates the window, hidden, and restores the saved worksheet.
    void create(HINSTANCE instance, HICON icon, HICON smallIcon);
    void setResultsWindow(TfrmTemplateResults* results) { m_results = results; }
    HWND handle() const { return m_window; }
    void centreOnScreen();
    // Shows the window and places the focus (FormShow).
    void show();
    bool handleKeyboard(const MSG& message) { return m_keyboard.handle(message); }

    // The controls' ids, for the tests that drive the window.
    enum : int {
        IdInput1 = 201, // to IdInput1 + 7
        IdNotes = 211,
        IdDescription,
        IdCompute,
        IdClearData,
        IdExit,
        IdCriterion = 230,       // and the next six
        IdDifferenceBasis = 240, // and the next
    };

private:
    static LRESULT CALLBACK inputProc(HWND input, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK notesProc(HWND notes, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void FormCreate();
    void LoadPreviousData();
    korvessa::ScoreTexts scoreTexts() const;
    // Carries out the session's steps in order.
    void carryOut(const korvessa::WorksheetSteps& steps);
    void carryOut(const korvessa::WorksheetStep& step);

    void cmdComputeClick();
    void btnclearDataClick();
    void ExitBtnClick();
    bool txtInputKeyPress(wchar_t key);
    void txtInputKeyUp(HWND input);
    void memoCommentsKeyUp(WPARAM key);
    std::wstring notesOutsideSelection() const;
    bool notesTakeKey(wchar_t key);
    void notesPaste();
    void setNotesHeight(int height);
    int notesLineCount() const;
    std::vector<std::string> notesLines() const;

    std::array<HWND, 8> inputs() const;

    HWND m_window = nullptr;
    HWND DescripFld = nullptr;
    HWND lblComments = nullptr;
    HWND memoComments = nullptr;
    std::array<HWND, 4> Labels{};
    std::array<HWND, 8> txtInputs{};
    OptionGroup RadioGroup1;
    OptionGroup RadioGroup3;
    HWND cmdCompute = nullptr;
    HWND btnclearData = nullptr;
    HWND ExitBtn = nullptr;
    HWND m_lastFocus = nullptr;
    ControlLayout m_layout;
    KeyboardNavigation m_keyboard;
    SavedWorksheetFile m_dataFile;
    korvessa::WorksheetSession& m_session;
    TfrmTemplateResults* m_results = nullptr;
};
