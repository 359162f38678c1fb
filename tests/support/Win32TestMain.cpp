// The main function of the Windows desktop program's unit tests, run under
// Wine with its null display driver (nothing is drawn on a screen): common
// controls and COM set up, and message boxes, save dialogs and printers that
// stop the test with a message until the test installs its own, instead of
// waiting for a box that nobody closes.
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Printing.h"
#include "desktop-win32/platform/SaveDialog.h"
#include "support/NotFaked.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

namespace {

class UnfakedDialogs final : public Dialogs {
public:
    void warning(HWND, const std::string& text) override { warningNotFaked(text); }
    bool confirm(HWND, const std::string& text) override { confirmNotFaked(text); }
    void errorReport(HWND, const std::string& text) override { errorReportNotFaked(text); }
    void beep() override { beepNotFaked(); }
};

class UnfakedSaveDialog final : public SaveDialogRunner {
public:
    std::optional<std::wstring> run(HWND, const SaveDialog&) override {
        notFaked("the save dialog", "asked where to save");
    }
};

class UnfakedPrinter final : public PrintDestination {
public:
    HDC open() override { notFaked("the printer", "printed"); }
};

} // namespace

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    UnfakedDialogs dialogs;
    const korvessa::Installed<Dialogs> guardDialogs(dialogs);
    UnfakedSaveDialog saveDialog;
    const korvessa::Installed<SaveDialogRunner> guardSaveDialog(saveDialog);
    UnfakedPrinter printer;
    const korvessa::Installed<PrintDestination> guardPrinter(printer);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    CoUninitialize();
    return status;
}
