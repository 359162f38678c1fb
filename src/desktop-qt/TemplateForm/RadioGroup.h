// An option group: a framed caption over one column of radio buttons, of
// which exactly one is selected. The item index is the selected button.
//
// From the keyboard the group is one control: Tab and Shift+Tab enter it on
// the selected item, the arrow keys select the previous or next item (going
// round at either end), and Space on the selected item changes nothing.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int selected,
               QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return static_cast<int>(m_buttons.size()); }
    QRadioButton* button(int index) const { return m_buttons.at(static_cast<size_t>(index)); }

    // Selects the item step places after the one that has the focus (before
    // it for a negative step), going round at the ends, and moves the focus
    // there. Hidden and disabled items are passed over.
    void stepSelection(QRadioButton* from, int step);
    // Only the selected item (the first one while none is) is a Tab stop;
    // the others take the focus from the mouse only.
    void updateTabStop();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeButtons();

    std::vector<QRadioButton*> m_buttons;
};
