#include "desktop-qt/platform/MenuBarKeyboard.h"

#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>

#include <memory>

namespace {

// Qt's menu bar and menus carry the keyboard behaviour themselves where
// the style asks for it; this style asks for it whatever the application's
// own style is. It also shows which menu the keyboard has reached: the
// Fusion style draws a title highlighted only while its menu is open, so a
// title highlighted from the keyboard looks the same as an open one.
class MenuKeyboardStyle final : public QProxyStyle {
public:
    MenuKeyboardStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget &&
            widget->hasFocus()) {
            QStyleOptionMenuItem highlighted(*item);
            highlighted.state |= State_Sunken;
            QProxyStyle::drawControl(element, &highlighted, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Gives the bar and its menus, present and future, the style; F10 acts as
// a lone Alt does. The style is made and given when the bar is first shown:
// nothing reaches the bar from the keyboard before, and a window created
// hidden (as the results window is, at start-up) does without it until then.
class MenuBarKeyboard final : public QObject {
public:
    explicit MenuBarKeyboard(QMenuBar* bar) : QObject(bar), m_bar(bar) {
        bar->installEventFilter(this);
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
        connect(f10, &QShortcut::activated, this, &MenuBarKeyboard::pressLoneAlt);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_bar)
            return false;
        if (event->type() == QEvent::Show && !m_style) {
            m_style = std::make_unique<MenuKeyboardStyle>();
            m_bar->setStyle(m_style.get());
            for (QAction* action : m_bar->actions())
                styleMenuOf(action);
        } else if (event->type() == QEvent::ActionAdded && m_style) {
            styleMenuOf(static_cast<QActionEvent*>(event)->action());
        }
        return false;
    }

private:
    void styleMenuOf(QAction* action) {
        if (QMenu* menu = action->menu())
            menu->setStyle(m_style.get());
    }

    // The bar recognises a lone Alt from the shortcut check of the Alt
    // press, which its window passes on, followed by the Alt release; the
    // same two events take it into its keyboard mode, or out of it. A key
    // event of a modifier key reports that modifier toggled (as the press
    // reads under X), so the press is built without it to read as Alt held.
    void pressLoneAlt() {
        if (!m_bar->isVisible())
            return;
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(m_bar->window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(m_bar, &release);
    }

    QMenuBar* m_bar;
    std::unique_ptr<MenuKeyboardStyle> m_style;
};

} // namespace

void enableMenuBarKeyboard(QMenuBar* bar) {
    new MenuBarKeyboard(bar);
}
