// How the Qt program shows a Failure: the beep first when it asks for
// attention, its lines joined by line breaks, an error report for a failed
// operation and a warning box otherwise.

#include "desktop-qt/platform/Dialogs.h"
#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"

#include <QTest>

using namespace korvessa;

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void showMessage_data() {
        QTest::addColumn<int>("meaning");
        QTest::addColumn<bool>("attention");
        QTest::addColumn<int>("boxKind");
        QTest::newRow("input rejected, with the beep")
            << int(FailureMeaning::InputRejected) << true << int(FakeDialogs::Kind::Warning);
        QTest::newRow("operation failed")
            << int(FailureMeaning::OperationFailed) << false << int(FakeDialogs::Kind::Error);
        QTest::newRow("integration warning")
            << int(FailureMeaning::IntegrationWarning) << false << int(FakeDialogs::Kind::Warning);
    }

    void showMessage() {
        QFETCH(int, meaning);
        QFETCH(bool, attention);
        QFETCH(int, boxKind);
        FakeDialogs dialogs;
        ::showMessage(Failure{std::vector<std::string>{"INPUT ERROR", "", "(  a  )"},
                              static_cast<FailureMeaning>(meaning), attention});
        std::vector<FakeDialogs::Kind> kinds;
        for (const FakeDialogs::Event& event : dialogs.m_events)
            kinds.push_back(event.kind);
        std::vector<FakeDialogs::Kind> expected;
        if (attention)
            expected.push_back(FakeDialogs::Kind::Beep);
        expected.push_back(static_cast<FakeDialogs::Kind>(boxKind));
        QCOMPARE(kinds, expected);
        QCOMPARE(dialogs.m_events.back().text, std::string("INPUT ERROR\n\n(  a  )"));
    }
};

KORVESSA_GUI_TEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
