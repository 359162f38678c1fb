// The main function of the Windows desktop program's unit tests, run under
// Wine with its null display driver (nothing is drawn on a screen): common
// controls and COM set up, and message boxes, save dialogs and printers that
// stop the test with a message until the test installs its own, instead of
// waiting for a box that nobody closes.
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Printing.h"
#include "desktop-win32/platform/SaveDialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <objbase.h>

namespace {

[[noreturn]] void notFaked(const char* what, const std::string& detail) {
    std::fprintf(stderr, "FAIL!  : The test did not fake %s: it would have %s\n", what,
                 detail.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

class UnfakedDialogs final : public Dialogs {
public:
    void warning(HWND, const std::string& text) override {
        notFaked("the dialogs", "shown the warning \"" + text + "\"");
    }
    bool confirm(HWND, const std::string& text) override {
        notFaked("the dialogs", "asked \"" + text + "\"");
    }
    void errorReport(HWND, const std::string& text) override {
        notFaked("the dialogs", "reported the error \"" + text + "\"");
    }
    void beep() override { notFaked("the dialogs", "beeped"); }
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
