#include "support/GuiTestMain.h"

#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/FileDialogs.h"
#include "desktop-qt/platform/Printing.h"
#include "desktop-qt/platform/QtPrintSupport.h"
#include "support/NotFaked.h"

#include <QApplication>
#include <QTest>

using namespace korvessa;

namespace {

// Stand in for the desktop until a test installs its fakes (see
// NotFaked.h). A test that means to use the real one installs it
// (SaveDialogRunner::fallback(), say).
class UnfakedDialogs final : public Dialogs {
public:
    void warning(const std::string& text) override { warningNotFaked(text); }
    bool confirm(const std::string& text) override { confirmNotFaked(text); }
    void errorReport(const std::string& text) override { errorReportNotFaked(text); }
    void beep() override { beepNotFaked(); }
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
