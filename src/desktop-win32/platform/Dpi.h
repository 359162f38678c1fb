// The 96-DPI layout scaled to the window's monitor.
#pragma once

#include <windows.h>

// For WM_DPICHANGED (lParam as it came): moves and sizes the window to the
// rectangle Windows suggests for the new DPI.
void moveToSuggestedRect(HWND window, LPARAM lParam);

// Pixels at 96 per inch on a monitor of the given DPI.
int scaled(int pixels, UINT dpi);
UINT windowDpi(HWND window);
// Sizes a window (without moving it) so that its client area is width x
// height pixels at 96 DPI.
void setClientSize(HWND window, int width, int height, UINT dpi);
void centreOnScreen(HWND window);
