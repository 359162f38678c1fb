// The worksheet under Wine: what a screen reader names each control, the
// notes rule (a line end counts as two of the 250 characters) for keys and
// pastes, the notes' lines in the report, Compute's first failure and its
// field, and a description that scrolls.
#include "desktop-win32/TemplateForm/TemplateForm.h"

#include "core/input/WorksheetFields.h"
#include "core/layout/WorksheetLayout.h"
#include "support/FakeWin32Dialogs.h"
#include "support/Files.h"
#include "support/Golden.h"
#include "support/Win32TestWindow.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace korvessa;

namespace {

// The worksheet and its results window, as the program puts them together,
// with the saved worksheet in a folder of the test's own.
struct Worksheet {
    FakeDialogs fake;
    std::filesystem::path folder = freshFolder("korvessa-win32-worksheet");
    TfrmTemplateResults results;
    TfrmTemplate form{folder.wstring()};

    Worksheet() {
        results.create(GetModuleHandleW(nullptr), nullptr, nullptr);
        form.create(GetModuleHandleW(nullptr), nullptr, nullptr);
        form.setResultsWindow(&results);
        results.onReturn = [this] { form.show(); };
        form.show();
    }
    ~Worksheet() {
        DestroyWindow(form.handle());
        DestroyWindow(results.handle());
    }
    HWND control(int id) const { return GetDlgItem(form.handle(), id); }
    HWND notes() const { return control(TfrmTemplate::IdNotes); }
    void type(HWND control, const std::wstring& keys) const {
        SetFocus(control);
        for (wchar_t key : keys)
            SendMessageW(control, WM_CHAR, key, 1);
    }
    void setScores(const std::array<const wchar_t*, 4>& scores) const {
        for (int i = 0; i < 4; ++i)
            SetWindowTextW(control(TfrmTemplate::IdInput1 + i),
                           scores[static_cast<std::size_t>(i)]);
    }
    void compute() const { SendMessageW(control(TfrmTemplate::IdCompute), BM_CLICK, 0, 0); }
};

void putOnClipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::wstring letters(int count) {
    return std::wstring(static_cast<std::size_t>(count), L'n');
}

} // namespace

// Each score field is named by its label and described by its range, the
// notes named by theirs, each option group by its caption; the label comes
// right before its field, the frame right before its items. The description
// box has a name of its own, Clear Data its caption without the blank that
// ends it.
TEST(TemplateFormTest, screenReadersNameEveryControl) {
    Worksheet w;
    const wchar_t* ranges[] = {L"45 to 155", L"45 to 155", L"50 to 150", L"50 to 150"};
    for (int i = 0; i < 4; ++i) {
        HWND input = w.control(TfrmTemplate::IdInput1 + i);
        EXPECT_EQ(accessibleName(input), widen(ScoreFields[i].caption)) << i;
        EXPECT_EQ(accessibleDescription(input), ranges[i]) << i;
        EXPECT_EQ(classOf(controlBefore(input)), L"Static") << i;
    }
    EXPECT_EQ(accessibleName(w.control(TfrmTemplate::IdDescription)), L"Description");
    HWND clearData = w.control(TfrmTemplate::IdClearData);
    EXPECT_EQ(textOf(clearData), L"Clear Data ");
    EXPECT_EQ(accessibleName(clearData), L"Clear Data");
    EXPECT_EQ(accessibleName(w.control(TfrmTemplate::IdCompute)), L"Compute");
    EXPECT_EQ(accessibleName(w.notes()), L"User's Notes:");
    EXPECT_EQ(textOf(controlBefore(w.notes())), L"User's Notes:");
    const struct {
        int firstItem;
        const char* caption;
    } groups[] = {{TfrmTemplate::IdCriterion, CriterionCaption},
                  {TfrmTemplate::IdDifferenceBasis, DifferenceBasisCaption}};
    for (const auto& group : groups) {
        HWND frame = controlBefore(w.control(group.firstItem));
        EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
        EXPECT_EQ(accessibleName(frame), widen(group.caption));
    }
}

// 248 letters and Enter fill the notes, as 250 letters do; after 249 letters
// Enter no longer fits, one more letter does.
TEST(TemplateFormTest, aLineEndCountsAsTwoOfTheNotesCharacters) {
    Worksheet w;
    w.type(w.notes(), letters(248) + L"\r");
    EXPECT_EQ(textOf(w.notes()), letters(248) + L"\r\n");
    w.type(w.notes(), L"xy");
    EXPECT_EQ(textOf(w.notes()), letters(248) + L"\r\n");

    SetWindowTextW(w.notes(), L"");
    w.type(w.notes(), letters(249) + L"\r" + L"xy");
    EXPECT_EQ(textOf(w.notes()), letters(249) + L"x");

    // Typed over a selection, a letter takes its place.
    SendMessageW(w.notes(), EM_SETSEL, 0, 1);
    w.type(w.notes(), L"y");
    EXPECT_EQ(textOf(w.notes()), L"y" + letters(248) + L"x");
    EXPECT_TRUE(w.fake.m_events.empty());
}

// With room for four: "x", a line end (CR LF, whatever its form on the
// clipboard) and "y"; the next line end does not fit.
TEST(TemplateFormTest, pastedLineEndsCountAsTwo) {
    Worksheet w;
    SetWindowTextW(w.notes(), (std::wstring(246, L'a')).c_str());
    SetFocus(w.notes());
    SendMessageW(w.notes(), EM_SETSEL, 246, 246);
    putOnClipboard(w.form.handle(), L"x\ny\rz");
    SendMessageW(w.notes(), WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(w.notes()), std::wstring(246, L'a') + L"x\r\ny");
}

// A rejected score: its box, the focus back in its field with the text
// selected, nothing saved and no results.
TEST(TemplateFormTest, computeStopsAtTheFirstFailingField) {
    Worksheet w;
    w.setScores({L"100", L"44", L"abc", L"87"});
    w.compute();
    EXPECT_EQ(w.fake.texts(FakeDialogs::Kind::Warning),
              std::vector<std::string>(
                  {"INPUT ERROR\r\n(  Perceptual Reasoning Index score:  44.000  )\r\nThe valid "
                   "range for this WISC-IV Index score is 45 to 155  "}));
    HWND second = w.control(TfrmTemplate::IdInput1 + 1);
    EXPECT_EQ(GetFocus(), second);
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(second, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    EXPECT_FALSE(std::filesystem::exists(w.folder / "wisc4_index.txt"));
    EXPECT_FALSE(IsWindowVisible(w.results.handle()));
    EXPECT_TRUE(IsWindowVisible(w.form.handle()));
}

// Two lines of notes typed with Enter become the report's two notes lines;
// the worksheet is saved, hidden, and the results shown.
TEST(TemplateFormTest, computeAppendsTheReportWithTheNotesLines) {
    Worksheet w;
    w.setScores({L"70", L"85", L"100", L"115"});
    SendMessageW(w.control(TfrmTemplate::IdDifferenceBasis), BM_CLICK, 0, 0);
    w.type(w.notes(), L"Referred by the school.\rRetest in one year.");
    w.compute();
    EXPECT_TRUE(w.fake.m_events.empty());
    EXPECT_TRUE(IsWindowVisible(w.results.handle()));
    EXPECT_FALSE(IsWindowVisible(w.form.handle()));
    EXPECT_EQ(fileContents(w.folder / "wisc4_index.txt"), "70 85 100 115     ");
    EXPECT_EQ(w.results.resultsText(), goldenReport("report_70_85_100_115_pairwise_notes.txt"));
}

// The description's own scroll bar has the range of its lines, so that its
// arrows and thumb move it.
TEST(TemplateFormTest, theDescriptionScrolls) {
    Worksheet w;
    HWND description = w.control(TfrmTemplate::IdDescription);
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(description, SB_VERT, &bar));
    const auto lines = static_cast<int>(SendMessageW(description, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, static_cast<int>(bar.nPage));
    EXPECT_EQ(bar.nMax, lines - 1);
    SendMessageW(description, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(description, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
}
