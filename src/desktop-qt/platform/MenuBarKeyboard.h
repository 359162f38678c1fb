// Keyboard access to a window's menu bar, as desktops with a menu key give
// it: F10, or Alt pressed and released on its own, highlights the bar's
// first menu; Left and Right move between the menus; Down, Up, Enter or
// Space opens the highlighted one, where the arrows and Enter choose an
// item; Escape closes an open menu, and then leaves the bar, giving the
// focus back to the control that had it. F10 or Alt again leaves the bar.
// Captions need no mnemonic characters for any of this.
#pragma once

class QMenuBar;

// Gives bar this behaviour for as long as it lives; menus added to it later
// take part as well. The bar must already belong to its window.
void enableMenuBarKeyboard(QMenuBar* bar);
