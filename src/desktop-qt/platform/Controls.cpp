/*
 * Places widgets at fixed pixel rectangles and builds the panels and buttons of the windows. Both
 * builders create the widget under the given parent, which owns it from then on, and set its
 * position through placeControl.
 */
#include "desktop-qt/platform/Controls.h"

#include "desktop-qt/platform/AccessibleRole.h"
#include "desktop-qt/platform/Fonts.h"

#include <QPushButton>

using namespace korvessa;

void placeControl(QWidget* widget, const ControlRect& rect) {
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
}

QFrame* createPanel(QWidget* parent, const ControlRect& rect, QFrame::Shadow bevel) {
    auto* panel = new QFrame(parent);
    // A panel that groups controls, not a frame (a window) to assistive tools.
    setAccessibleRole(panel, QAccessible::Pane);
    panel->setFrameStyle(QFrame::Panel | bevel);
    panel->setLineWidth(1);
    placeControl(panel, rect);
    return panel;
}

QPushButton* createButton(QWidget* parent, const ControlRect& rect, const char* caption,
                          int fontPixels) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setFont(sansSerifFont(fontPixels, true));
    // Outside a QDialog this is off by default, and the focused button would then answer to Space
    // but not to Enter.
    button->setAutoDefault(true);
    placeControl(button, rect);
    return button;
}
