// Building blocks of the program's fixed-size windows: controls placed at
// fixed pixel positions relative to their parent.
#pragma once

#include "core/layout/ControlRect.h"

#include <QFrame>

class QPushButton;
class QWidget;

void placeControl(QWidget* widget, const korvessa::ControlRect& rect);

// A bevelled panel, raised or sunken.
QFrame* createPanel(QWidget* parent, const korvessa::ControlRect& rect, QFrame::Shadow bevel);

// A push button in the bold sans-serif face. Enter presses the button that
// has the focus; the window has no default button that Enter would press
// from elsewhere.
QPushButton* createButton(QWidget* parent, const korvessa::ControlRect& rect, const char* caption,
                          int fontPixels);
