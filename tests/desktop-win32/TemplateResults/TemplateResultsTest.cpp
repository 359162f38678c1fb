// The results window under Wine: Save Output's failure box (the system's
// words and a full stop) with the text and the file left as they were; the
// printer's failure; the results text named for screen readers; the chart,
// in words, goes and comes with the results.
#include "desktop-win32/TemplateResults/TemplateResults.h"

#include "core/analysis/Analysis.h"
#include "core/chart/ProfileChartText.h"
#include "core/layout/ResultsLayout.h"
#include "desktop-win32/platform/Printing.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ComputeInto.h"
#include "support/FakeWin32Dialogs.h"
#include "support/Files.h"
#include "support/Win32TestWindow.h"
#include "win32/SystemError.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace korvessa;

namespace {

struct Results {
    FakeDialogs fake;
    WorksheetSession session{'.'};
    TfrmTemplateResults window{session};
    Results() {
        window.create(GetModuleHandleW(nullptr), nullptr, nullptr);
        window.show();
    }
    ~Results() { DestroyWindow(window.handle()); }
    HWND control(int id) const { return GetDlgItem(window.handle(), id); }
    void click(int id) const { SendMessageW(control(id), BM_CLICK, 0, 0); }
    void command(int id) const { SendMessageW(window.handle(), WM_COMMAND, id, 0); }
    void appendCase(const std::array<double, IndexCount>& scores, const AnalysisOptions& options) {
        computeInto(window, session, scores, options);
    }
};

class NoPrinter : public PrintDestination {
public:
    HDC open() override {
        ++m_opened;
        return nullptr;
    }
    int m_opened = 0;
};

HWND chartWindow() {
    return FindWindowW(L"KorvessaProfileChart", nullptr);
}

} // namespace

// A folder in the file's place: the system's words for it with a full stop,
// the text unchanged.
TEST(TemplateResultsTest, saveOutputOntoAFolderReportsTheSystemsError) {
    Results r;
    r.appendCase({100, 95, 110, 87}, analysisOptions(1, 1));
    const std::string before = r.window.resultsText();
    const std::filesystem::path folder = freshFolder("korvessa-win32-save-folder");
    r.fake.m_files = {folder.wstring()};
    r.click(TfrmTemplateResults::IdSaveOutput);
    EXPECT_EQ(r.fake.texts(FakeDialogs::Kind::Error),
              std::vector<std::string>({systemErrorText(ERROR_ACCESS_DENIED)}));
    EXPECT_EQ(r.fake.m_events.size(), 1u);
    EXPECT_EQ(r.window.resultsText(), before);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// A file that another program holds open without sharing it: the system's
// words, the file as it was, the text unchanged; saved once it is free.
TEST(TemplateResultsTest, saveOutputOntoAFileHeldOpenReportsTheSystemsError) {
    Results r;
    r.appendCase({100, 95, 110, 87}, analysisOptions(1, 1));
    const std::string before = r.window.resultsText();
    const std::filesystem::path file = freshFolder("korvessa-win32-save-held") / "held.txt";
    { std::ofstream(file, std::ios::binary) << "old"; }
    const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    r.fake.m_files = {file.wstring(), file.wstring()};
    r.click(TfrmTemplateResults::IdSaveOutput);
    CloseHandle(held);
    const std::vector<std::string> errors = r.fake.texts(FakeDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], systemErrorText(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(fileContents(file), "old");
    EXPECT_EQ(r.window.resultsText(), before);

    r.click(TfrmTemplateResults::IdSaveOutput);
    EXPECT_EQ(r.fake.texts(FakeDialogs::Kind::Error).size(), 1u);
    EXPECT_EQ(fileContents(file), before);
}

TEST(TemplateResultsTest, printingWithNoPrinterReportsIt) {
    Results r;
    NoPrinter printer;
    const Installed<PrintDestination> usePrinter(printer);
    r.appendCase({100, 95, 110, 87}, analysisOptions(1, 1));
    r.command(TfrmTemplateResults::IdPrintAll);
    EXPECT_EQ(printer.m_opened, 1);
    EXPECT_EQ(r.fake.texts(FakeDialogs::Kind::Error),
              std::vector<std::string>({ResultsLayout::NoPrinterText}));
    // Print Selection with nothing selected asks for a selection first.
    SendMessageW(r.control(TfrmTemplateResults::IdMemo), EM_SETSEL, 0, 0);
    r.command(TfrmTemplateResults::IdPrintSelection);
    EXPECT_EQ(printer.m_opened, 1);
    EXPECT_EQ(r.fake.texts(FakeDialogs::Kind::Warning),
              std::vector<std::string>({ResultsLayout::NothingSelectedText}));
}

TEST(TemplateResultsTest, theResultsTextIsNamedForScreenReaders) {
    Results r;
    EXPECT_EQ(accessibleName(r.control(TfrmTemplateResults::IdMemo)), L"Results");
}

// The chart is on screen only with its results, following each Compute; in
// words, it says what it shows.
TEST(TemplateResultsTest, theChartGoesAndComesWithTheResults) {
    Results r;
    const AnalysisOptions pairs = analysisOptions(4, 0);
    r.appendCase({70, 85, 100, 115}, pairs);
    r.command(TfrmTemplateResults::IdProfileChart);
    HWND chart = chartWindow();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(IsWindowVisible(chart));

    r.window.hide();
    EXPECT_FALSE(IsWindowVisible(chart));
    r.window.show();
    EXPECT_TRUE(IsWindowVisible(chart));
    r.appendCase({126, 100, 100, 100}, pairs);
    const AnalysisResult second = AnalyseScores({126, 100, 100, 100}, pairs);
    HWND text = GetDlgItem(chart, ProfileChartWindow::IdChartText);
    EXPECT_EQ(narrow(textOf(text)), profileChartText(buildProfileChart(second, pairs, '.')));
    EXPECT_EQ(narrow(accessibleName(text)), narrow(textOf(text)));

    // Closed before the results go, it stays closed when they come back.
    SendMessageW(chart, WM_CLOSE, 0, 0);
    r.window.hide();
    r.window.show();
    EXPECT_FALSE(IsWindowVisible(chart));
    EXPECT_TRUE(r.fake.m_events.empty());
}
