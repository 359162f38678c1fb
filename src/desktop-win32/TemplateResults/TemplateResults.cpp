/*
 * Runs the results window: a hidden top-level window with an editable text of reports, four
 * buttons and a menu for printing and the profile chart. Commands from buttons and menu items
 * arrive in handleMessage, which hands each to its click method. A new report comes in from
 * outside through appendText and showNewReport, in that order, because the second relies on the
 * position the first leaves in m_appendedAt. The memo itself holds the text, so saving, printing
 * and textEnd read it back from the control, with the user's edits. The chart window is fed from
 * the session's last case and is hidden and shown together with this window.
 */
#include "desktop-win32/TemplateResults/TemplateResults.h"

#include "core/chart/ProfileChartModel.h"
#include "core/common/ModuleStrings.h"
#include "core/layout/ExitQuestion.h"
#include "core/layout/ResultsLayout.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Files.h"
#include "desktop-win32/platform/Printing.h"
#include "desktop-win32/platform/Text.h"

using namespace korvessa;

namespace {

using namespace ResultsLayout;

constexpr const wchar_t* ClassName = L"KorvessaResults";

// The memo's inner margins, in pixels at 96 DPI: the report's widest line,
// 103 characters of 7 pixels, fits beside the scroll bar.
constexpr int MemoMargin = 1;

} // namespace

// Keeps only a reference to the session, so the session must outlive the window. No window exists
// until create has run.
TfrmTemplateResults::TfrmTemplateResults(const WorksheetSession& session)
    : SaveDialog1(widen(FirstOutputName), widen(OutputFilePattern)), m_session(session) {}

// The order matters: the DPI can be asked only of an existing window, and m_layout.apply can make
// fonts and place controls only after createControls has registered them. The 100 by 100 size is
// provisional, since setClientSize sets the real one once the DPI is known.
void TfrmTemplateResults::create(HINSTANCE instance, HICON icon, HICON smallIcon) {
    registerWindowClass(instance, ClassName,
                        ownerWindowProc<TfrmTemplateResults, &TfrmTemplateResults::m_window,
                                        &TfrmTemplateResults::handleMessage>,
                        icon, smallIcon);
    // A caption but no system menu: the title bar offers no way to close or
    // minimise the window.
    m_window =
        CreateWindowExW(0, ClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
    createMenu();
    createControls();
    const UINT dpi = windowDpi(m_window);
    m_layout.apply(dpi);
    // The layout keeps only rectangles and fonts, so the margins have to be scaled and sent
    // separately, here and again in WM_DPICHANGED.
    SendMessageW(memoResults, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(scaled(MemoMargin, dpi), scaled(MemoMargin, dpi)));
    setClientSize(m_window, ClientWidth, ClientHeight, dpi);
    // Creation: an empty text, the focus on Return to Worksheet.
    SetWindowTextW(memoResults, L"");
    // The window is still hidden, so the focus is only noted here; restoreFocusOnActivate receives
    // it when the window is activated.
    m_lastFocus = cmdReturn;
    m_chartWindow.create(instance, m_window, icon, smallIcon);
}

// The popups belong to the bar and the bar to the window once attached, so Windows destroys them
// with the window and no handle is freed here. Only the chart popup is kept in a member, because
// redrawChartIfOpen changes its item later.
void TfrmTemplateResults::createMenu() {
    HMENU bar = CreateMenu();
    HMENU printer = CreatePopupMenu();
    AppendMenuW(printer, MF_STRING, IdPrintAll, widen(PrintAllCaption).c_str());
    AppendMenuW(printer, MF_STRING, IdPrintSelection, widen(PrintSelectionCaption).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(printer),
                widen(PrinterMenuCaption).c_str());
    // Enabled once a case has been computed.
    m_chartMenu = CreatePopupMenu();
    AppendMenuW(m_chartMenu, MF_STRING | MF_GRAYED, IdProfileChart,
                widen(ProfileChartCaption).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_chartMenu),
                widen(ChartMenuCaption).c_str());
    SetMenu(m_window, bar);
}

void TfrmTemplateResults::createControls() {
    const int memoFont = m_layout.addFont(CourierNewFace, MemoFontPixels, false);
    const int buttonFont = m_layout.addFont(SansSerifFace, ButtonFontPixels, true);
    m_layout.addPanel(Panel1Geometry, true);
    m_layout.addPanel(Panel2Geometry, false);
    // The results text's name for screen readers, which take it from the
    // label just above the field in z-order: a label with no room on
    // screen, since the window shows none.
    createControl(m_window, L"Static", ResultsTextName, SS_LEFT | SS_NOPREFIX, -1);
    // ES_NOHIDESEL keeps the selection visible while the focus is elsewhere, so the user still
    // sees what Print Selection would take.
    memoResults = createControl(m_window, L"Edit", "",
                                WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                    ES_NOHIDESEL | ES_WANTRETURN,
                                IdMemo, WS_EX_CLIENTEDGE);
    // Zero asks for the largest text the control can hold instead of its default limit, which a
    // run of reports could reach.
    SendMessageW(memoResults, EM_SETLIMITTEXT, 0, 0);
    // MemoGeometry is relative to the panel, but the memo is a child of the window, not of the
    // panel, which is merely painted. Adding the panel's corner gives window coordinates: a panel
    // at 8 and a memo at 4 inside it would place the memo at 12.
    m_layout.add(memoResults,
                 {Panel1Geometry.left + MemoGeometry.left, Panel1Geometry.top + MemoGeometry.top,
                  MemoGeometry.width, MemoGeometry.height},
                 memoFont);
    const auto addButton = [&](const char* caption, int left, int id) {
        HWND button = createControl(m_window, L"Button", caption, WS_TABSTOP | BS_PUSHBUTTON, id);
        m_layout.add(button, {left, ButtonTop, ButtonWidth, ButtonHeight}, buttonFont);
        return button;
    };
    cmdSaveOutput = addButton(SaveOutputCaption, SaveOutputLeft, IdSaveOutput);
    cmdClearResults = addButton(ClearResultsCaption, ClearResultsLeft, IdClearResults);
    cmdReturn = addButton(ReturnCaption, ReturnLeft, IdReturn);
    cmdExit = addButton(ResultsLayout::ExitCaption, ExitLeft, IdExit);
    for (HWND stop : {memoResults, cmdSaveOutput, cmdClearResults, cmdReturn, cmdExit})
        m_keyboard.addStop(stop);
}

void TfrmTemplateResults::show() {
    if (!m_shownBefore)
        centreOnScreen(m_window);
    m_shownBefore = true;
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    if (m_chartWithResults)
        m_chartWindow.showBeside();
}

// The chart belongs to the results: it goes with them and comes back with
// them.
void TfrmTemplateResults::hide() {
    // Visibility must be read before the chart is hidden, or show would never bring it back.
    m_chartWithResults = m_chartWindow.isVisible();
    m_chartWindow.hide();
    ShowWindow(m_window, SW_HIDE);
}

void TfrmTemplateResults::setCaption(const std::string& caption) {
    setWindowText(m_window, caption);
}

// Tells an empty text from one that ends in a line break, CR or LF. The empty case returns first
// because back() may not be called on an empty string.
ResultsTextEnd TfrmTemplateResults::textEnd() const {
    const std::wstring text = windowTextW(memoResults);
    if (text.empty())
        return {true, false};
    return {false, text.back() == L'\n' || text.back() == L'\r'};
}

void TfrmTemplateResults::appendText(const std::string& text) {
    // The length before the insertion is the index of the first new character. An empty selection
    // there makes EM_REPLACESEL insert at the end and overwrite nothing, wherever the user had
    // left the caret or a selection.
    m_appendedAt = GetWindowTextLengthW(memoResults);
    SendMessageW(memoResults, EM_SETSEL, static_cast<WPARAM>(m_appendedAt), m_appendedAt);
    SendMessageW(memoResults, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(widen(text).c_str()));
}

// The caret goes to the end, then the report's first line to the top: the
// control keeps CR LF, and the separator before the report is ASCII, so its
// bytes count as characters.
void TfrmTemplateResults::showNewReport(const ShowNewReport& report) {
    const int end = GetWindowTextLengthW(memoResults);
    SendMessageW(memoResults, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(memoResults, EM_SCROLLCARET, 0, 0);
    const WPARAM reportStart = static_cast<WPARAM>(m_appendedAt) + report.reportOffset;
    const auto line =
        static_cast<LPARAM>(SendMessageW(memoResults, EM_LINEFROMCHAR, reportStart, 0));
    const auto top = static_cast<LPARAM>(SendMessageW(memoResults, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(memoResults, EM_LINESCROLL, 0, line - top);
}

// The menu item follows the session whether or not the chart is open. A closed chart is left
// alone, since mnuProfileChartClick draws the last case anew before showing it.
void TfrmTemplateResults::redrawChartIfOpen() {
    EnableMenuItem(m_chartMenu, IdProfileChart,
                   MF_BYCOMMAND | (m_session.hasCase() ? MF_ENABLED : MF_GRAYED));
    if (m_chartWindow.isVisible())
        showLastChart();
}

// The chart is drawn up only where it is shown.
void TfrmTemplateResults::showLastChart() {
    m_chartWindow.showChart(m_session.lastChart());
}

void TfrmTemplateResults::mnuProfileChartClick() {
    // The item is greyed without a case, but a WM_COMMAND with its id can also be sent directly,
    // so the check is repeated.
    if (!m_session.hasCase())
        return;
    showLastChart();
    m_chartWindow.show();
}

std::string TfrmTemplateResults::resultsText() const {
    return windowText(memoResults);
}

// A cancelled dialog writes nothing. A failed write is reported and leaves the memo as it was, so
// the user can try again.
void TfrmTemplateResults::cmdSaveOutputClick() {
    if (!SaveDialog1.execute(m_window))
        return;
    const Result<void> written = writeWholeFile(SaveDialog1.fileName(), resultsText());
    if (!written.ok())
        showMessage(m_window, written.failure());
}

// Only the text goes: the session keeps its last case, so the chart stays available. m_appendedAt
// needs no reset, because appendText measures the text afresh.
void TfrmTemplateResults::cmdClearResultsClick() {
    SetWindowTextW(memoResults, L"");
}

void TfrmTemplateResults::cmdReturnClick() {
    hide();
    // An empty std::function throws when called, so a window without a handler merely hides.
    if (onReturn)
        onReturn();
}

void TfrmTemplateResults::cmdExitClick() {
    // PostQuitMessage makes GetMessageW return 0, which ends the program's message loop with exit
    // code 0.
    if (askYesNo(m_window, ExitQuestion))
        PostQuitMessage(0);
}

void TfrmTemplateResults::printText(const std::string& text) {
    const Result<void> printed = printPlainText(text, PrintFontPoints, PdfTitle);
    if (!printed.ok())
        showMessage(m_window, printed.failure());
}

void TfrmTemplateResults::mnuPrintClick() {
    printText(resultsText());
}

void TfrmTemplateResults::mnuPrintSelectionClick() {
    DWORD start = 0;
    DWORD end = 0;
    // The bounds come through pointers because the message's return value has only 16 bits for
    // each, too few for a long text.
    SendMessageW(memoResults, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    if (start == end) {
        showWarning(m_window, NothingSelectedText);
        return;
    }
    // The selection is counted in UTF-16 units, so it must be cut from the wide text and converted
    // afterwards. In UTF-8 an é takes two bytes but one unit here, and every offset behind it
    // would be off. A selection from 10 to 25 gives substr(10, 15).
    const std::wstring text = windowTextW(memoResults);
    printText(narrow(text.substr(start, end - start)));
}

// Messages answered in full return at once; whatever leaves the switch by break gets the system's
// default handling.
LRESULT TfrmTemplateResults::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IdSaveOutput:
            cmdSaveOutputClick();
            return 0;
        case IdClearResults:
            cmdClearResultsClick();
            return 0;
        case IdReturn:
            cmdReturnClick();
            return 0;
        case IdExit:
            cmdExitClick();
            return 0;
        case IdPrintAll:
            mnuPrintClick();
            return 0;
        case IdPrintSelection:
            mnuPrintSelectionClick();
            return 0;
        case IdProfileChart:
            mnuProfileChartClick();
            return 0;
        default:
            break;
        }
        break;
    case WM_ACTIVATE:
        // The focus comes back to the control that had it.
        if (restoreFocusOnActivate(m_window, wParam, m_lastFocus))
            return 0;
        break;
    case WM_PAINT:
        // paintPanels calls BeginPaint and EndPaint, which validate the window; without them
        // Windows would keep sending WM_PAINT.
        m_layout.paintPanels(m_window);
        return 0;
    case WM_CTLCOLOREDIT:
        if (reinterpret_cast<HWND>(lParam) == memoResults) {
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
            // The control fills its background with the returned brush. It is a system brush, so
            // nobody has to delete it.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_DPICHANGED: {
        const UINT dpi = HIWORD(wParam);
        m_layout.apply(dpi);
        SendMessageW(memoResults, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELPARAM(scaled(MemoMargin, dpi), scaled(MemoMargin, dpi)));
        // The suggested rectangle gives the place on the new monitor; setClientSize then corrects
        // the size so that the client area fits the scaled layout exactly.
        moveToSuggestedRect(m_window, lParam);
        setClientSize(m_window, ClientWidth, ClientHeight, dpi);
        return 0;
    }
    case WM_CLOSE:
        // Not from the title bar (it has no close box), nor from Alt+F4.
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // comparing: 0xF063 & 0xfff0 gives 0xF060, which is SC_CLOSE.
        if ((wParam & 0xfff0) == SC_MINIMIZE || (wParam & 0xfff0) == SC_CLOSE)
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}
