#include "desktop-qt/TemplateForm/RadioGroup.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace {

constexpr int ButtonIndent = 8;

// +1 for the keys that go to the next item, -1 for those that go to the
// previous one, 0 for any other key. Keypad arrows count too.
int arrowStep(const QKeyEvent& e) {
    if (e.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return 0;
    switch (e.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

// One item of an option group. Qt moves the focus between radio buttons
// with the arrow keys without selecting, and keeps the Tab stop on the last
// focused item; the group takes both over.
class GroupItem final : public QRadioButton {
public:
    GroupItem(const QString& text, RadioGroup* group) : QRadioButton(text, group), m_group(group) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (const int step = arrowStep(*e)) {
            m_group->stepSelection(this, step);
            e->accept();
            return;
        }
        QRadioButton::keyPressEvent(e);
    }

    // Qt makes the focused item the group's Tab stop here; it stays on the
    // selected one.
    void focusInEvent(QFocusEvent* e) override {
        QRadioButton::focusInEvent(e);
        m_group->updateTabStop();
    }

private:
    RadioGroup* m_group;
};

} // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int selected,
                       QWidget* parent)
    : QGroupBox(caption, parent) {
    for (const QString& item : items) {
        auto* button = new GroupItem(item, this);
        button->setAutoExclusive(true);
        connect(button, &QRadioButton::toggled, this, &RadioGroup::updateTabStop);
        m_buttons.push_back(button);
    }
    setItemIndex(selected);
    updateTabStop();
    placeButtons();
}

int RadioGroup::itemIndex() const {
    for (int i = 0; i < count(); ++i)
        if (button(i)->isChecked())
            return i;
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < count())
        button(index)->setChecked(true);
}

void RadioGroup::stepSelection(QRadioButton* from, int step) {
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), from);
    if (found == m_buttons.end())
        return;
    const int start = static_cast<int>(found - m_buttons.begin());
    for (int i = 1; i < count(); ++i) {
        const int index = ((start + i * step) % count() + count()) % count();
        QRadioButton* next = button(index);
        if (next->isEnabled() && next->isVisibleTo(this)) {
            next->setChecked(true);
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void RadioGroup::updateTabStop() {
    const int stop = std::max(itemIndex(), 0);
    for (int i = 0; i < count(); ++i)
        button(i)->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::resizeEvent(QResizeEvent* e) {
    QGroupBox::resizeEvent(e);
    placeButtons();
}

// The items share the frame's inside evenly, one row each.
void RadioGroup::placeButtons() {
    if (m_buttons.empty())
        return;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int rowHeight = inside.height() / count();
    const int top = inside.top() + (inside.height() - rowHeight * count()) / 2;
    for (int i = 0; i < count(); ++i)
        button(i)->setGeometry(inside.left() + ButtonIndent, top + i * rowHeight,
                               inside.width() - 2 * ButtonIndent, rowHeight);
}
