// What the windows share over the Windows API: the window procedure that
// hands messages to the window's object, the window class, child controls,
// the focus kept while another window is active.
#pragma once

#include <windows.h>

#include <string>

inline constexpr const wchar_t* SansSerifFace = L"Arial";
inline constexpr const wchar_t* CourierNewFace = L"Courier New";

// The window procedure of the windows an object of class Owner keeps: the
// Owner given to CreateWindowExW as its creation parameter is kept in the
// window's user data at WM_NCCREATE, learns the window's handle (its member
// Handle) and from then on gets every message through its member Handler;
// the few messages before go to DefWindowProcW.
template <class Owner, HWND Owner::*Handle, LRESULT (Owner::*Handler)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK ownerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Owner*>(created->lpCreateParams);
        self->*Handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? (self->*Handler)(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

// Registers a window class of the program's: the given procedure and
// icons, the arrow cursor and the face colour as background.
void registerWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure,
                         HICON icon, HICON smallIcon);

// For WM_ACTIVATE (wParam as it came): when the window is deactivated,
// remembers in lastFocus which of its controls had the focus; when it is
// activated again, gives the focus back to that control, or to firstFocus
// while none was remembered. True when it placed the focus: the window
// procedure then returns 0, so that DefWindowProcW does not focus the window
// itself.
bool restoreFocusOnActivate(HWND window, WPARAM wParam, HWND& lastFocus, HWND firstFocus = nullptr);

// A child control of the given class, placed later by a ControlLayout.
HWND createControl(HWND parent, const wchar_t* className, const std::string& text, DWORD style,
                   int id, DWORD exStyle = 0);

// Focuses a single-line edit and selects its whole text.
void focusAndSelectAll(HWND edit);
