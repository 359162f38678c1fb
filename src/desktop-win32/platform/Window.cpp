/*
 * Registers window classes, creates child controls and moves the keyboard focus. The focus to
 * restore is held by the caller, who passes the same variable at each activation change.
 */
#include "desktop-win32/platform/Window.h"

#include "desktop-win32/platform/Text.h"

void registerWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure,
                         HICON icon, HICON smallIcon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system brush, which belongs to Windows and must not be deleted.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

bool restoreFocusOnActivate(HWND window, WPARAM wParam, HWND& lastFocus, HWND firstFocus) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Focus outside this window's children leaves the earlier remembered control in place.
        if (focus && IsChild(window, focus))
            lastFocus = focus;
        return false;
    }
    HWND focus = lastFocus ? lastFocus : firstFocus;
    if (!focus)
        return false;
    SetFocus(focus);
    return true;
}

HWND createControl(HWND parent, const wchar_t* className, const std::string& text, DWORD style,
                   int id, DWORD exStyle) {
    // Created with zero size, so nothing shows until it is placed. For a child window the menu
    // argument carries the control's id.
    return CreateWindowExW(exStyle, className, widen(text).c_str(),
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

void focusAndSelectAll(HWND edit) {
    SetFocus(edit);
    // From 0 to -1 selects everything, whatever the length.
    SendMessageW(edit, EM_SETSEL, 0, -1);
}
