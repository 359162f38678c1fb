/*
 * Creates one radio button per item and stacks them in equal rows inside the frame, again after
 * each resize. The selection is kept only in the buttons' checked states, which itemIndex searches
 * and setItemIndex changes.
 */
#include "TemplateForm/RadioGroup.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

constexpr int ButtonIndent = 8;

} // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int selected,
                       QWidget* parent)
    : QGroupBox(caption, parent) {
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        // Exclusivity holds among buttons with the same parent, so separate groups do not affect
        // each other.
        button->setAutoExclusive(true);
        buttons_.push_back(button);
    }
    setItemIndex(selected);
    placeButtons();
}

int RadioGroup::itemIndex() const {
    for (int i = 0; i < count(); ++i)
        if (button(i)->isChecked())
            return i;
    // Reached when no button is checked, as after construction with an index out of range, which
    // setItemIndex ignores.
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < count())
        button(index)->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* e) {
    QGroupBox::resizeEvent(e);
    placeButtons();
}

// The items share the frame's inside evenly, one row each.
void RadioGroup::placeButtons() {
    // Also keeps count() from being zero in the division below.
    if (buttons_.empty())
        return;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int rowHeight = inside.height() / count();
    // Centres the pixels lost to integer division: 7 items in a height of 100 get rows of 14, and
    // the remaining 2 put the first row 1 pixel down.
    const int top = inside.top() + (inside.height() - rowHeight * count()) / 2;
    for (int i = 0; i < count(); ++i)
        button(i)->setGeometry(inside.left() + ButtonIndent, top + i * rowHeight,
                               inside.width() - 2 * ButtonIndent, rowHeight);
}
