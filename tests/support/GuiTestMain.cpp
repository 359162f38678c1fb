#include "support/GuiTestMain.h"

#include <QApplication>
#include <QTest>

int runGuiTest(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No print queue is reachable: "no printer installed" is the situation
    // the tests expect, whatever the machine has set up.
    qputenv("CUPS_SERVER", "/nonexistent/korvessa-test-cups.sock");
    QApplication application(argc, argv);
    const std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}
