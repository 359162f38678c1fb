/*
 * Reads and sets window text, converting between the UTF-16 of Windows and UTF-8.
 */
#include "desktop-win32/platform/Text.h"

std::wstring windowTextW(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra place for the terminating null, which the copied count leaves out.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::string windowText(HWND window) {
    return narrow(windowTextW(window));
}

void setWindowText(HWND window, const std::string& utf8) {
    SetWindowTextW(window, widen(utf8).c_str());
}
