/*
 * Converts in two calls of the same Windows function, the first measuring and the second filling a
 * string of that length. The window text functions are built on these conversions.
 */
#include "desktop-win32/platform/Text.h"

std::wstring widen(const std::string& utf8) {
    // The conversion function treats a length of zero as an error, so an empty string never
    // reaches it.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // The size is passed instead of -1, so the measured length counts no closing null.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty())
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring windowTextW(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One character more for the null that GetWindowTextW writes. The resize below drops it, and
    // also any surplus, since the reported length may exceed the text.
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
