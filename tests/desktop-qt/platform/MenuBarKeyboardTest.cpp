// A menu bar from the keyboard: F10 or a lone Alt highlights the first
// menu, the arrows and Enter choose an item, Escape leaves, whatever menus
// the bar holds. Key events go where the desktop would send them: to the
// open menu while there is one, else to the control with the focus.

#include "desktop-qt/platform/MenuBarKeyboard.h"
#include "support/GuiTestMain.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A window with a menu of two items, a text field and a button, which has
// the focus.
struct MenuWindow {
    MenuWindow() {
        menu = window.menuBar()->addMenu("Printer options...");
        first = menu->addAction("Print All");
        second = menu->addAction("Print Selection");
        enableMenuBarKeyboard(window.menuBar());
        auto* client = new QWidget(&window);
        auto* layout = new QVBoxLayout(client);
        text = new QPlainTextEdit("first line\nsecond line", client);
        button = new QPushButton("Button", client);
        layout->addWidget(text);
        layout->addWidget(button);
        window.setCentralWidget(client);
        button->setFocus();
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window did not become active");
    }

    QMainWindow window;
    QMenu* menu = nullptr;
    QAction* first = nullptr;
    QAction* second = nullptr;
    QPlainTextEdit* text = nullptr;
    QPushButton* button = nullptr;
};

QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
}

// Alt pressed and released with no other key between.
void pressLoneAlt() {
    QTest::keyPress(keyTarget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(keyTarget(), Qt::Key_Alt);
}

void pressF10() {
    press(Qt::Key_F10);
}

} // namespace

class MenuBarKeyboardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MenuWindow> m_window;

    QMenuBar* bar() const { return m_window->window.menuBar(); }
    QAction* highlighted() const { return bar()->activeAction(); }

private slots:
    void init() {
        m_window = std::make_unique<MenuWindow>();
        QCOMPARE(QApplication::focusWidget(), m_window->button);
    }

    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_window.reset();
    }

    // F10 and a lone Alt highlight the first menu without opening it, and
    // take the focus to the bar; pressed again, they leave it.
    void f10AndAltHighlightTheMenu_data() {
        QTest::addColumn<bool>("alt");
        QTest::newRow("F10") << false;
        QTest::newRow("Alt") << true;
    }

    void f10AndAltHighlightTheMenu() {
        QFETCH(bool, alt);
        alt ? pressLoneAlt() : pressF10();
        QCOMPARE(highlighted(), m_window->menu->menuAction());
        QVERIFY(!m_window->menu->isVisible());
        QCOMPARE(QApplication::focusWidget(), bar());
        alt ? pressLoneAlt() : pressF10();
        QCOMPARE(highlighted(), nullptr);
        QCOMPARE(QApplication::focusWidget(), m_window->button);
    }

    // The highlighted title is drawn so that the user sees where the
    // keyboard is; leaving the bar draws it plain again.
    void highlightedTitleIsVisible() {
        const QRect title = bar()->actionGeometry(m_window->menu->menuAction());
        const QImage plain = bar()->grab(title).toImage();
        pressF10();
        QVERIFY(bar()->grab(title).toImage() != plain);
        press(Qt::Key_Escape);
        QCOMPARE(bar()->grab(title).toImage(), plain);
    }

    // Alt held for a shortcut (Alt and another key) is no lone Alt.
    void altWithAnotherKeyLeavesTheBarAlone() {
        QTest::keyPress(keyTarget(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(keyTarget(), Qt::Key_X, Qt::AltModifier);
        QTest::keyRelease(keyTarget(), Qt::Key_Alt);
        QCOMPARE(highlighted(), nullptr);
        QCOMPARE(QApplication::focusWidget(), m_window->button);
    }

    // Down, Up, Enter or Space opens the highlighted menu on its first
    // item; the arrows move along the items.
    void keysOpenTheMenuOnItsFirstItem_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keysOpenTheMenuOnItsFirstItem() {
        QFETCH(int, key);
        pressF10();
        press(key);
        QTRY_VERIFY(m_window->menu->isVisible());
        QCOMPARE(m_window->menu->activeAction(), m_window->first);
        press(Qt::Key_Down);
        QCOMPARE(m_window->menu->activeAction(), m_window->second);
        press(Qt::Key_Up);
        QCOMPARE(m_window->menu->activeAction(), m_window->first);
    }

    // Enter chooses the item; the bar is left and the focus goes back.
    void enterChoosesTheItem_data() {
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("downs");
        QTest::newRow("F10, first item") << false << 0;
        QTest::newRow("Alt, second item") << true << 1;
    }

    void enterChoosesTheItem() {
        QFETCH(bool, alt);
        QFETCH(int, downs);
        QSignalSpy firstChosen(m_window->first, &QAction::triggered);
        QSignalSpy secondChosen(m_window->second, &QAction::triggered);
        alt ? pressLoneAlt() : pressF10();
        press(Qt::Key_Down);
        QTRY_VERIFY(m_window->menu->isVisible());
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(firstChosen.count(), downs == 0 ? 1 : 0);
        QCOMPARE(secondChosen.count(), downs == 1 ? 1 : 0);
        QVERIFY(!m_window->menu->isVisible());
        QCOMPARE(highlighted(), nullptr);
        QCOMPARE(QApplication::focusWidget(), m_window->button);
    }

    // Escape closes the open menu and keeps its title highlighted; Escape
    // again leaves the bar and gives the focus back. Nothing is chosen.
    void escapeLeavesStepByStep() {
        QSignalSpy firstChosen(m_window->first, &QAction::triggered);
        QSignalSpy secondChosen(m_window->second, &QAction::triggered);
        pressF10();
        press(Qt::Key_Down);
        QTRY_VERIFY(m_window->menu->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!m_window->menu->isVisible());
        QCOMPARE(highlighted(), m_window->menu->menuAction());
        press(Qt::Key_Escape);
        QCOMPARE(highlighted(), nullptr);
        QCOMPARE(QApplication::focusWidget(), m_window->button);
        QCOMPARE(firstChosen.count() + secondChosen.count(), 0);
    }

    // The focus goes back to whichever control had it, a text field with
    // its selection too.
    void leavingRestoresTheFocusedControl() {
        m_window->text->setFocus();
        m_window->text->selectAll();
        pressLoneAlt();
        QCOMPARE(QApplication::focusWidget(), bar());
        press(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), m_window->text);
        QCOMPARE(m_window->text->textCursor().selectedText(),
                 QString("first line\u2029second line"));
    }

    // Menus added to the bar later take part: Left and Right move the
    // highlight between the menus and go round; the open menu follows.
    void menusAddedLaterTakePart() {
        QMenu* chart = bar()->addMenu("Chart");
        QAction* show = chart->addAction("Show");
        QSignalSpy shown(show, &QAction::triggered);
        pressF10();
        press(Qt::Key_Right);
        QCOMPARE(highlighted(), chart->menuAction());
        press(Qt::Key_Right);
        QCOMPARE(highlighted(), m_window->menu->menuAction());
        press(Qt::Key_Left);
        QCOMPARE(highlighted(), chart->menuAction());
        press(Qt::Key_Down);
        QTRY_VERIFY(chart->isVisible());
        press(Qt::Key_Left);
        QTRY_VERIFY(m_window->menu->isVisible());
        QVERIFY(!chart->isVisible());
        press(Qt::Key_Right);
        QTRY_VERIFY(chart->isVisible());
        press(Qt::Key_Return);
        QCOMPARE(shown.count(), 1);
    }

    // A lone Alt while a menu is open closes it and leaves the bar.
    void altInAnOpenMenuLeaves() {
        pressF10();
        press(Qt::Key_Down);
        QTRY_VERIFY(m_window->menu->isVisible());
        pressLoneAlt();
        QTRY_VERIFY(!m_window->menu->isVisible());
        QCOMPARE(highlighted(), nullptr);
        QCOMPARE(QApplication::focusWidget(), m_window->button);
    }

    void captionsStayAsTheyAre() {
        pressF10();
        QCOMPARE(m_window->menu->title(), QString("Printer options..."));
        QCOMPARE(m_window->first->text(), QString("Print All"));
        QCOMPARE(m_window->second->text(), QString("Print Selection"));
    }
};

KORVESSA_GUI_TEST_MAIN(MenuBarKeyboardTest)
#include "MenuBarKeyboardTest.moc"
