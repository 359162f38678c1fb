#include "support/GuiTestMain.h"

#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/FileDialogs.h"
#include "desktop-qt/platform/Printing.h"
#include "desktop-qt/platform/QtPrintSupport.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace korvessa;

namespace {

// Stand in for the desktop until a test installs its fakes: a test that shows
// a message box, a save dialog or prints without having faked them stops at
// once and says so, instead of waiting for a box nobody closes. A test that
// means to use the real one installs it (SaveDialogRunner::fallback(), say).
[[noreturn]] void notFaked(const char* what, const std::string& detail) {
    std::fprintf(stderr, "FAIL!  : The test did not fake %s: it would have %s\n", what,
                 detail.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

class UnfakedDialogs final : public Dialogs {
public:
    void warning(const std::string& text) override {
        notFaked("the dialogs", "shown the warning \"" + text + "\"");
    }
    bool confirm(const std::string& text) override {
        notFaked("the dialogs", "asked \"" + text + "\"");
    }
    void errorReport(const std::string& text) override {
        notFaked("the dialogs", "reported the error \"" + text + "\"");
    }
    void beep() override { notFaked("the dialogs", "beeped"); }
};

class UnfakedSaveDialogs final : public SaveDialogRunner {
public:
    SaveDialogAnswer run(QWidget*, const SaveFileDialog& dialog) override {
        notFaked("the save dialog",
                 "asked where to save \"" + dialog.fileName.toStdString() + "\"");
    }
};

class UnfakedPrinter final : public PrintDestination {
public:
    bool aim(QPrinter&) override { notFaked("the printer", "printed"); }
};

} // namespace

int runGuiTest(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No print queue is reachable: "no printer installed" is the situation
    // the tests expect, whatever the machine has set up.
    qputenv("CUPS_SERVER", "/nonexistent/korvessa-test-cups.sock");
    QApplication application(argc, argv);
    UnfakedDialogs unfakedDialogs;
    const Installed<Dialogs> guardDialogs(unfakedDialogs);
    UnfakedSaveDialogs unfakedSaveDialogs;
    const Installed<SaveDialogRunner> guardSaveDialogs(unfakedSaveDialogs);
    UnfakedPrinter unfakedPrinter;
    const Installed<PrintDestination> guardPrinter(unfakedPrinter);
    // Qt's printing and SVG libraries linked in: no module to find beside the
    // test program.
    Installed<PrintSupport> linkedPrintSupport(qtPrintSupport());
    const std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}
