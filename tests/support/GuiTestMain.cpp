#include "support/GuiTestMain.h"

#include "platform/QtPrintSupport.h"

#include <QApplication>
#include <QTest>

int runGuiTest(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No print queue is reachable: "no printer installed" is the situation
    // the tests expect, whatever the machine has set up.
    qputenv("CUPS_SERVER", "/nonexistent/korvessa-test-cups.sock");
    QApplication application(argc, argv);
    // Qt's printing and SVG libraries linked in: no module to find beside the
    // test program.
    Installed<PrintSupport> linkedPrintSupport(qtPrintSupport());
    const std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}
