// The Qt dialogs layer: the real message boxes, their buttons, icons and
// line breaks, and the beep; the desktop's decimal separator.
#include "desktop-qt/platform/QtDialogs.h"
#include "desktop-qt/platform/QtRegionalSettings.h"
#include "support/GuiTestMain.h"
#include "support/ModalPoller.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// What one message box showed, copied out while the box is still open so that a test can compare
// it after the dialog call has returned. The defaults (no icon, no buttons, no parent) are what a
// test sees when no message box was recorded, and they fail its comparisons.
struct SeenBox {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QWidget* parent = nullptr;
};

// Waits for the modal box that the action opens, records it and presses the
// given button.
SeenBox pressWhenShown(QMessageBox::StandardButton press, const std::function<void()>& open) {
    SeenBox seen;
    // The handler has to be in place before open() runs, because the dialog call comes back only
    // once the box has been answered. It fills seen by reference while open() is still on the
    // stack.
    whenModalAppears([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // QVERIFY returns from the lambda alone, so a modal of another kind marks the test as
        // failed and leaves seen at its defaults.
        QVERIFY(box);
        seen.text = box->text();
        seen.icon = box->icon();
        seen.parent = box->parentWidget();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << box->standardButton(button);
        // The click comes last because it closes the box; text, icon, parent and buttons must have
        // been read by then. The box has to offer the button asked for, as button() gives null for
        // one it lacks.
        box->button(press)->click();
    });
    open();
    return seen;
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void lineBreaks_data();
    void lineBreaks();
    void warningHasOkAndWarningIcon();
    void confirmAnswersYesOrNo_data();
    void confirmAnswersYesOrNo();
    void errorReportIsCritical();
    void decimalSeparatorIsTheSystemOne();
};

void QtDialogsTest::lineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("carriage returns") << "INPUT ERROR\r\rEnter numeric data only."
                                      << "INPUT ERROR\n\nEnter numeric data only.";
    // The pair counts once: four characters go in and three come out, where replacing CR on its
    // own would leave two line ends.
    QTest::newRow("CR LF is one break") << "a\r\nb"
                                        << "a\nb";
    QTest::newRow("plain") << "Exit from program?"
                           << "Exit from program?";
    QTest::newRow("blanks kept") << "(  x  )\r"
                                 << "(  x  )\n";
}

void QtDialogsTest::lineBreaks() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(messageBoxText(text.toStdString()), shown);
}

void QtDialogsTest::warningHasOkAndWarningIcon() {
    QtDialogs dialogs;
    QWidget window;
    window.show();
    // No window is handed to the dialogs, yet the box is expected to have this one as its parent,
    // so it must be the active window before the box opens.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const SeenBox seen = pressWhenShown(QMessageBox::Ok, [&] {
        dialogs.warning("INPUT ERROR\r(  Working Memory Index score:  <b>12a</b>  )");
    });
    QCOMPARE(seen.text,
             QStringLiteral("INPUT ERROR\n(  Working Memory Index score:  <b>12a</b>  )"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(seen.parent, &window);
}

void QtDialogsTest::confirmAnswersYesOrNo_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void QtDialogsTest::confirmAnswersYesOrNo() {
    QFETCH(int, press);
    QFETCH(bool, answer);
    QtDialogs dialogs;
    // Starting from the opposite of the expected answer makes the comparison fail if confirm never
    // delivers one: the Yes row starts at false and needs true.
    bool answered = !answer;
    const SeenBox seen = pressWhenShown(static_cast<QMessageBox::StandardButton>(press),
                                        [&] { answered = dialogs.confirm("Exit from program?"); });
    QCOMPARE(answered, answer);
    QCOMPARE(seen.text, QStringLiteral("Exit from program?"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    // Size and membership are checked instead of a list, which leaves the order of the two buttons
    // open.
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains(QMessageBox::Yes));
    QVERIFY(seen.buttons.contains(QMessageBox::No));
}

void QtDialogsTest::errorReportIsCritical() {
    QtDialogs dialogs;
    const SeenBox seen =
        pressWhenShown(QMessageBox::Ok, [&] { dialogs.errorReport("Permission denied."); });
    QCOMPARE(seen.text, QStringLiteral("Permission denied."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

void QtDialogsTest::decimalSeparatorIsTheSystemOne() {
    QtRegionalSettings settings;
    QCOMPARE(QString(QLatin1Char(settings.decimalSeparator())),
             QLocale::system().decimalPoint().left(1));
    QtDialogs dialogs;
    dialogs.beep(); // reaches the desktop; nothing to observe here, but must not block
}

KORVESSA_GUI_TEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
