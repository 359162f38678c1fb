// Placement of the program's fixed-size windows.
#pragma once

class QWidget;

// Moves the window so that its frame is centred on its screen (the primary
// screen when it has none yet).
void centreWindow(QWidget& window);
