// An option group from the keyboard: one Tab stop on the selected item,
// arrow keys that select and go round, Space that changes nothing.

#include "desktop-qt/TemplateForm/RadioGroup.h"
#include "support/GuiTestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A field, a group of five items and another field, in that Tab order.
struct GroupWindow {
    // The order in which the widgets are created is their Tab order, so the group has to be built
    // between the two fields.
    explicit GroupWindow(int selected) {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        group = new RadioGroup("Group", {"a", "b", "c", "d", "e"}, selected, &window);
        group->setMinimumHeight(150);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(group);
        layout->addWidget(after);
        window.show();
        // A widget gets the keyboard focus only while its window is active, so the constructor
        // waits for that. If the wait runs out, a warning is logged and the test goes on.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window did not become active");
    }

    // The focused item's index, -1 when no item has the focus.
    int focusedItem() const {
        for (int i = 0; i < group->count(); ++i)
            if (QApplication::focusWidget() == group->button(i))
                return i;
        return -1;
    }

    // Owns the layout and the three widgets below as their parent, so nothing here deletes them.
    QWidget window;
    QLineEdit* before = nullptr;
    RadioGroup* group = nullptr;
    QLineEdit* after = nullptr;
};

// Looks up the focused widget at each call, so a series of presses follows the focus as a real
// keyboard would. Some widget must have the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

} // namespace

class RadioGroupTest : public QObject {
    Q_OBJECT

private slots:
    void tabEntersOnTheSelectedItem_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("backwards");
        // The first, a middle and the last item, because at either end a group with one stop per
        // item could not be told from a correct one in both directions.
        for (int selected : {0, 2, 4}) {
            QTest::addRow("item %d, Tab", selected) << selected << false;
            QTest::addRow("item %d, Shift+Tab", selected) << selected << true;
        }
    }

    void tabEntersOnTheSelectedItem() {
        QFETCH(int, selected);
        QFETCH(bool, backwards);
        GroupWindow w(selected);
        (backwards ? w.after : w.before)->setFocus();
        // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
        press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
              backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(w.focusedItem(), selected);
        // One stop: the next Tab leaves the group.
        press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
              backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(backwards ? w.before : w.after));
        // Passing through the group with Tab must not change the selection.
        QCOMPARE(w.group->itemIndex(), selected);
    }

    // The mouse may leave the focus on an item that it did not select (a
    // press released elsewhere); the group is still entered on the selected
    // one the next time.
    void reentryIgnoresTheItemFocusedLast() {
        GroupWindow w(1);
        // Puts the focus on item 3 while item 1 stays selected, which the next line confirms.
        w.group->button(3)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.group->itemIndex(), 1);
        // From item 3 Tab must go straight to the field behind the group, neither to item 4 nor
        // back to the selected one.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.after));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.focusedItem(), 1);
        // The same check from the other side, since the first return came in backwards from the
        // field behind.
        w.before->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(w.focusedItem(), 1);
    }

    // Down and Right go one item on, Up and Left one back, and both ends are joined: from 4
    // forward comes 0, from 0 back comes 4.
    void arrowsSelectAndGoRound_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Down") << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("Right") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("Up") << 1 << int(Qt::Key_Up) << 0;
        QTest::newRow("Left") << 1 << int(Qt::Key_Left) << 0;
        QTest::newRow("Down from the last") << 4 << int(Qt::Key_Down) << 0;
        QTest::newRow("Right from the last") << 4 << int(Qt::Key_Right) << 0;
        QTest::newRow("Up from the first") << 0 << int(Qt::Key_Up) << 4;
        QTest::newRow("Left from the first") << 0 << int(Qt::Key_Left) << 4;
    }

    void arrowsSelectAndGoRound() {
        QFETCH(int, selected);
        QFETCH(int, key);
        QFETCH(int, expected);
        GroupWindow w(selected);
        w.before->setFocus();
        press(Qt::Key_Tab);
        press(key);
        // Selection and focus move together; a focus that moved alone would leave the old item
        // selected.
        QCOMPARE(w.group->itemIndex(), expected);
        QCOMPARE(w.focusedItem(), expected);
        // The new selection is the group's Tab stop from now on.
        press(Qt::Key_Tab);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.focusedItem(), expected);
    }

    void arrowsPassOverHiddenAndDisabledItems() {
        GroupWindow w(1);
        w.group->button(2)->setEnabled(false);
        w.group->button(3)->hide();
        w.before->setFocus();
        press(Qt::Key_Tab);
        // From 1, Down skips the disabled 2 and the hidden 3 and selects 4; Up skips them the
        // other way and returns to 1.
        press(Qt::Key_Down);
        QCOMPARE(w.group->itemIndex(), 4);
        press(Qt::Key_Up);
        QCOMPARE(w.group->itemIndex(), 1);
    }

    void spaceOnTheSelectedItemChangesNothing() {
        GroupWindow w(3);
        // Created after the group, so the initial selection of item 3 is not counted. It would
        // also catch an item switched off and on again, which the index alone would not show.
        QSignalSpy toggles(w.group->button(3), &QRadioButton::toggled);
        w.before->setFocus();
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QCOMPARE(w.group->itemIndex(), 3);
        QCOMPARE(w.focusedItem(), 3);
        QCOMPARE(toggles.count(), 0);
    }

    void arrowsWithCtrlOrAltAreLeftAlone() {
        GroupWindow w(2);
        w.before->setFocus();
        press(Qt::Key_Tab);
        press(Qt::Key_Down, Qt::ControlModifier);
        press(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(w.group->itemIndex(), 2);
    }

    void mouseSelectsAndMovesTheTabStop() {
        GroupWindow w(0);
        QRadioButton* item = w.group->button(3);
        // Clicks near the left edge at half height, a point that belongs to the button whatever
        // its height.
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(8, item->height() / 2));
        QCOMPARE(w.group->itemIndex(), 3);
        w.before->setFocus();
        press(Qt::Key_Tab);
        // Item 0 was the stop at first; after the click Tab has to arrive at item 3.
        QCOMPARE(w.focusedItem(), 3);
    }
};

KORVESSA_GUI_TEST_MAIN(RadioGroupTest)
#include "RadioGroupTest.moc"
