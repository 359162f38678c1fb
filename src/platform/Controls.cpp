/*
 * Creates Qt panels and buttons already placed in their parent, which owns them and deletes them
 * with itself.
 */
#include "platform/Controls.h"

#include "platform/Fonts.h"

#include <QPushButton>

void Place(QWidget* widget, const ControlRect& rect) {
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
}

QFrame* CreatePanel(QWidget* parent, const ControlRect& rect, QFrame::Shadow bevel) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | bevel);
    panel->setLineWidth(1);
    Place(panel, rect);
    return panel;
}

QPushButton* CreateButton(QWidget* parent, const ControlRect& rect, const char* caption,
                          int fontPixels) {
    // The caption is read as Latin-1, so UTF-8 text beyond ASCII would come out wrong.
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setFont(SansSerifFont(fontPixels, true));
    // In a dialog, this lets Enter press the button while it has the focus.
    button->setAutoDefault(true);
    Place(button, rect);
    return button;
}
