#include "desktop-win32/TemplateForm/TemplateForm.h"

#include "core/common/ModuleStrings.h"
#include "core/input/NotesLimit.h"
#include "core/input/NumericInput.h"
#include "core/input/WorksheetFields.h"
#include "core/layout/ExitQuestion.h"
#include "core/layout/WorksheetLayout.h"
#include "desktop-win32/platform/AccessibleTexts.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Text.h"

#include <commctrl.h>

#include <algorithm>

using namespace korvessa;

namespace {

constexpr const wchar_t* ClassName = L"KorvessaWorksheet";

// A control's place relative to the window, from its place in a panel.
ControlRect within(const ControlRect& panel, const ControlRect& control) {
    return {panel.left + control.left, panel.top + control.top, control.width, control.height};
}

// A score's label in the panel, ending where its input begins: the label
// lies above the input in z-order, and would cover the input's left edge.
ControlRect labelBefore(const ControlRect& label, const ControlRect& input) {
    ControlRect placed = within(Panel1Rect, label);
    placed.width = std::min(label.width, input.left - label.left);
    return placed;
}

bool isEnterKey(WPARAM key) {
    return key == VK_RETURN;
}

} // namespace

TfrmTemplate::TfrmTemplate(std::wstring dataFolder) : m_dataFile(std::move(dataFolder)) {}

std::array<HWND, 8> TfrmTemplate::inputs() const {
    return txtInputs;
}

void TfrmTemplate::create(HINSTANCE instance, HICON icon, HICON smallIcon) {
    registerWindowClass(
        instance, ClassName,
        ownerWindowProc<TfrmTemplate, &TfrmTemplate::m_window, &TfrmTemplate::handleMessage>, icon,
        smallIcon);
    // A fixed border; the system menu and the minimise button only. The
    // background is painted under the controls too, for the option groups'
    // frames, which leave their inside to it.
    m_window =
        CreateWindowExW(0, ClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                        CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
    createControls();
    const UINT dpi = windowDpi(m_window);
    m_layout.apply(dpi);
    setClientSize(m_window, WorksheetClientWidth, WorksheetClientHeight, dpi);
    FormCreate();
}

void TfrmTemplate::createControls() {
    const int normal = m_layout.addFont(SansSerifFace, DefaultFontPixels, false);
    const int bold = m_layout.addFont(SansSerifFace, DefaultFontPixels, true);
    const int courier = m_layout.addFont(CourierNewFace, NotesFontPixels, false);
    m_layout.addPanel(Panel3Rect, true);
    m_layout.addPanel(Panel1Rect, true);
    m_layout.addPanel(pan1Rect, false);

    // Controls created first lie above those created later, and a screen
    // reader names an edit box after the label just above it in that order:
    // each label comes right before its field (the Tab order is the
    // keyboard's own). The notes, when they grow, cover the top of the score
    // panel.
    lblComments = createControl(m_window, L"Static", "", SS_LEFT | SS_NOPREFIX, -1);
    m_layout.add(lblComments, within(Panel3Rect, lblCommentsRect), bold);
    memoComments = createControl(m_window, L"Edit", "",
                                 WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                 IdNotes, WS_EX_CLIENTEDGE);
    // The notes rule itself is applied to every key and paste (notesProc);
    // the control's own limit, which counts a line end as two as well, is
    // only a guard for what comes in any other way.
    SendMessageW(memoComments, EM_SETLIMITTEXT, NotesMaxLength, 0);
    m_layout.add(memoComments, memoCommentsRect, courier);
    SetWindowSubclass(memoComments, notesProc, 1, reinterpret_cast<DWORD_PTR>(this));

    const ControlRect inputRects[4] = {txtInput1Rect, txtInput2Rect, txtInput3Rect, txtInput4Rect};
    const ControlRect labelRects[4] = {Label1Rect, Label2Rect, Label3Rect, Label4Rect};
    for (std::size_t i = 0; i < txtInputs.size(); ++i) {
        if (i < Labels.size()) {
            Labels[i] = createControl(m_window, L"Static", "", SS_LEFT | SS_NOPREFIX, -1);
            m_layout.add(Labels[i], labelBefore(labelRects[i], inputRects[i]), normal);
        }
        // The template's four further inputs exist, hidden and empty.
        txtInputs[i] = createControl(m_window, L"Edit", "", ES_AUTOHSCROLL,
                                     IdInput1 + static_cast<int>(i), WS_EX_CLIENTEDGE);
        SetWindowSubclass(txtInputs[i], inputProc, 1, reinterpret_cast<DWORD_PTR>(this));
        m_layout.add(txtInputs[i], within(Panel1Rect, inputRects[i < 4 ? i : 3]), bold);
        // Named by its label, described by its range.
        if (i < Labels.size())
            setAccessibleTexts(txtInputs[i], "", ScoreFields[i].rangeText);
        if (i >= 4)
            ShowWindow(txtInputs[i], SW_HIDE);
    }

    RadioGroup3.create(m_window, m_layout, normal, within(Panel1Rect, RadioGroup3Rect),
                       DifferenceBasisCaption, DifferenceBasisItems, 2, DifferenceBasisDefault,
                       IdDifferenceBasis);
    RadioGroup1.create(m_window, m_layout, normal, within(Panel1Rect, RadioGroup1Rect),
                       CriterionCaption, CriterionItems, 7, CriterionDefault, IdCriterion);

    // A scroll bar of the edit control's own once the description is too
    // long for the box: its arrows, thumb and page clicks scroll the text.
    const bool scrolls =
        static_cast<int>(worksheetDescription().size()) > DescriptionScrollThreshold;
    DescripFld = createControl(m_window, L"Edit", "",
                               ES_MULTILINE | ES_READONLY | (scrolls ? WS_VSCROLL : 0),
                               IdDescription, WS_EX_CLIENTEDGE);
    m_layout.add(DescripFld, DescripFldRect, normal);
    // No label names it.
    setAccessibleTexts(DescripFld, DescriptionName, "");

    cmdCompute = createControl(m_window, L"Button", ComputeCaption, BS_PUSHBUTTON, IdCompute);
    m_layout.add(cmdCompute, cmdComputeRect, bold);
    btnclearData = createControl(m_window, L"Button", ClearDataCaption, BS_PUSHBUTTON, IdClearData);
    // Read without the blank its caption ends with.
    setAccessibleTexts(btnclearData, std::string(ClearDataName), "");
    m_layout.add(btnclearData, btnclearDataRect, bold);
    ExitBtn = createControl(m_window, L"Button", ExitCaption, BS_PUSHBUTTON, IdExit);
    m_layout.add(ExitBtn, ExitBtnRect, bold);

    // Tab visits the score inputs, the criterion group, the differences
    // group, the notes and the three buttons, then starts again.
    for (std::size_t i = 0; i < 4; ++i)
        m_keyboard.addStop(txtInputs[i]);
    m_keyboard.addStop(RadioGroup1);
    m_keyboard.addStop(RadioGroup3);
    for (HWND stop : {memoComments, cmdCompute, btnclearData, ExitBtn})
        m_keyboard.addStop(stop);
}

void TfrmTemplate::FormCreate() {
    SetWindowTextW(memoComments, L"");
    for (HWND input : inputs())
        SetWindowTextW(input, L"");
    setWindowText(m_window, ApplicationTitle);
    setWindowText(DescripFld, worksheetDescription());
    for (std::size_t i = 0; i < Labels.size(); ++i)
        setWindowText(Labels[i], ScoreFields[i].caption);
    setWindowText(lblComments, NotesCaptionText);
    LoadPreviousData();
    m_lastFocus = txtInputs[0];
}

void TfrmTemplate::centreOnScreen() {
    ::centreOnScreen(m_window);
}

// The saved worksheet restores the first four inputs: the caret goes to the
// one after them when it can be seen (the fifth never can), otherwise to the
// last of them.
void TfrmTemplate::show() {
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    if (GetWindowTextLengthW(txtInputs[0]) == 0)
        focusAndSelectAll(txtInputs[0]);
    else
        focusAndSelectAll(IsWindowVisible(txtInputs[4]) ? txtInputs[4] : txtInputs[3]);
}

void TfrmTemplate::LoadPreviousData() {
    const std::vector<std::string> scores = m_dataFile.loadScores(m_window);
    for (std::size_t i = 0; i < scores.size(); ++i)
        setWindowText(txtInputs[i], scores[i]);
}

bool TfrmTemplate::SaveCurrentData() {
    std::array<std::string, 8> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = windowText(txtInputs[i]);
    return m_dataFile.save(m_window, texts);
}

void TfrmTemplate::btnclearDataClick() {
    for (HWND input : inputs())
        SetWindowTextW(input, L"");
    SetWindowTextW(memoComments, L"");
    m_dataFile.remove();
    focusAndSelectAll(txtInputs[0]);
}

void TfrmTemplate::ExitBtnClick() {
    if (askYesNo(m_window, ExitQuestion))
        PostQuitMessage(0);
}

// false: the key is discarded, after the beep and the message.
bool TfrmTemplate::txtInputKeyPress(wchar_t key) {
    // A character beyond 8 bits is typed as "?", which the filter rejects;
    // the second half of a surrogate pair has been answered with the first.
    if (key >= 0xdc00 && key <= 0xdfff)
        return false;
    const char typed = key > 0xff ? '?' : static_cast<char>(key);
    const Result<char> filtered = FilterNumericKey(typed);
    if (filtered.ok())
        return true;
    showMessage(m_window, filtered.failure());
    return false;
}

// A text that has grown past six characters keeps its first six, selected.
void TfrmTemplate::txtInputKeyUp(HWND input) {
    const std::wstring text = windowTextW(input);
    if (text.size() <= static_cast<std::size_t>(MaxInputLength))
        return;
    showMessage(m_window, TruncateInput(narrow(text)).message);
    SetWindowTextW(input, text.substr(0, MaxInputLength).c_str());
    SendMessageW(input, EM_SETSEL, 0, -1);
}

void TfrmTemplate::setNotesHeight(int height) {
    m_layout.resize(memoComments, memoCommentsRect.width, height);
}

int TfrmTemplate::notesLineCount() const {
    return static_cast<int>(notesLines().size());
}

void TfrmTemplate::memoCommentsKeyUp(WPARAM key) {
    if (isEnterKey(key) || notesLineCount() > 1)
        setNotesHeight(NotesExpandedHeight);
}

// The notes without their selection, which what is typed or pasted
// replaces.
std::wstring TfrmTemplate::notesOutsideSelection() const {
    std::wstring text = windowTextW(memoComments);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(memoComments, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    if (start < end && end <= text.size())
        text.erase(start, end - start);
    return text;
}

// The notes limit for a character typed: whether the field may take it.
// Enter puts in a line end; the second half of a pair of surrogates follows
// the first, which was weighed as the whole character.
bool TfrmTemplate::notesTakeKey(wchar_t key) {
    const bool lineEnd = key == L'\r' || key == L'\n';
    if ((key < L' ' && !lineEnd) || key == 0x7f || (key >= 0xdc00 && key <= 0xdfff))
        return true;
    // U+10000 stands for the character a first surrogate begins.
    const std::string typed = lineEnd                            ? std::string("\r\n")
                              : (key >= 0xd800 && key <= 0xdbff) ? std::string("\xf0\x90\x80\x80")
                                                                 : narrow(std::wstring(1, key));
    const int room = NotesRoom(narrow(notesOutsideSelection()));
    return NotesFittingPrefix(typed, room) == typed.size();
}

// Pasted text with its line ends as the field keeps them (CR LF), as much of
// it as the notes limit lets in.
void TfrmTemplate::notesPaste() {
    if (!OpenClipboard(m_window))
        return;
    std::wstring pasted;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            pasted = text;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    const std::string inserted = NotesWithLineEnds(narrow(pasted), "\r\n");
    const std::size_t fitting =
        NotesFittingPrefix(inserted, NotesRoom(narrow(notesOutsideSelection())));
    if (fitting == 0)
        return;
    SendMessageW(
        memoComments, EM_REPLACESEL, TRUE,
        reinterpret_cast<LPARAM>(widen(std::string_view(inserted).substr(0, fitting)).c_str()));
}

// The lines as the notes field shows them, wrapped at its width; a last
// empty line is left out.
std::vector<std::string> TfrmTemplate::notesLines() const {
    const std::wstring text = windowTextW(memoComments);
    const auto count = static_cast<int>(SendMessageW(memoComments, EM_GETLINECOUNT, 0, 0));
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const auto start = SendMessageW(memoComments, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        if (start < 0)
            break;
        const auto length =
            SendMessageW(memoComments, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        lines.push_back(
            narrow(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length))));
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

LRESULT CALLBACK TfrmTemplate::inputProc(HWND input, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    auto* form = reinterpret_cast<TfrmTemplate*>(self);
    switch (message) {
    case WM_CHAR:
        if (!form->txtInputKeyPress(static_cast<wchar_t>(wParam)))
            return 0;
        break;
    case WM_KEYUP: {
        const LRESULT handled = DefSubclassProc(input, message, wParam, lParam);
        form->txtInputKeyUp(input);
        return handled;
    }
    default:
        break;
    }
    return DefSubclassProc(input, message, wParam, lParam);
}

// The notes grow to show several lines while they have the focus and hold
// more than one line, and shrink back when the focus moves on in the window.
LRESULT CALLBACK TfrmTemplate::notesProc(HWND notes, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    auto* form = reinterpret_cast<TfrmTemplate*>(self);
    switch (message) {
    case WM_CHAR:
        if (!form->notesTakeKey(static_cast<wchar_t>(wParam)))
            return 0;
        break;
    case WM_PASTE:
        form->notesPaste();
        return 0;
    case WM_KEYUP: {
        const LRESULT handled = DefSubclassProc(notes, message, wParam, lParam);
        form->memoCommentsKeyUp(wParam);
        return handled;
    }
    case WM_SETFOCUS: {
        const LRESULT handled = DefSubclassProc(notes, message, wParam, lParam);
        const auto previous = reinterpret_cast<HWND>(wParam);
        if (previous && IsChild(form->m_window, previous) && form->notesLineCount() > 1)
            form->setNotesHeight(NotesExpandedHeight);
        return handled;
    }
    case WM_KILLFOCUS: {
        const auto next = reinterpret_cast<HWND>(wParam);
        if (next && IsChild(form->m_window, next))
            form->setNotesHeight(memoCommentsRect.height);
        break;
    }
    default:
        break;
    }
    return DefSubclassProc(notes, message, wParam, lParam);
}

LRESULT TfrmTemplate::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const auto control = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        if (id == IdCompute)
            cmdComputeClick();
        else if (id == IdClearData)
            btnclearDataClick();
        else if (id == IdExit)
            ExitBtnClick();
        else if (RadioGroup1.contains(control))
            RadioGroup1.select(id - IdCriterion);
        else if (RadioGroup3.contains(control))
            RadioGroup3.select(id - IdDifferenceBasis);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it.
        if (restoreFocusOnActivate(m_window, wParam, m_lastFocus))
            return 0;
        break;
    case WM_PAINT:
        m_layout.paintPanels(m_window);
        return 0;
    case WM_CTLCOLORSTATIC:
        // The read-only description on the window's colour.
        if (reinterpret_cast<HWND>(lParam) == DescripFld) {
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_DPICHANGED: {
        const UINT dpi = HIWORD(wParam);
        m_layout.apply(dpi);
        moveToSuggestedRect(m_window, lParam);
        setClientSize(m_window, WorksheetClientWidth, WorksheetClientHeight, dpi);
        return 0;
    }
    case WM_CLOSE:
        // Closing the main window from its title bar ends the program at once.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}
