// What the Windows desktop program's unit tests share: a plain top-level
// window to put controls in, keys as the message loop hands them to a
// window's keyboard handling, the accessible name a screen reader reads, and
// the z-order of a window's controls.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <string>
#include <vector>

// A visible top-level window of the default window procedure, destroyed
// with the object.
class TestWindow {
public:
    TestWindow() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KorvessaTestWindow";
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, L"KorvessaTestWindow", L"test", WS_OVERLAPPEDWINDOW, 0, 0,
                                   600, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(m_window, SW_SHOW);
    }
    ~TestWindow() { DestroyWindow(m_window); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// A key pressed in the focused control, as the message loop sees it, with
// Shift held or not.
inline MSG keyDown(WPARAM key, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{};
    message.hwnd = GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    return message;
}

// What a screen reader reads of the control, through the system's
// accessibility (oleacc): the text get_accName or get_accDescription gives;
// "(none)" when it finds none.
inline std::wstring accessibleText(HWND control,
                                   HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*)) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return L"(none)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR read_text = nullptr;
    const HRESULT found = (accessible->*read)(self, &read_text);
    std::wstring text = found == S_OK && read_text ? std::wstring(read_text) : L"(none)";
    SysFreeString(read_text);
    accessible->Release();
    return text;
}

inline std::wstring accessibleName(HWND control) {
    return accessibleText(control, &IAccessible::get_accName);
}

inline std::wstring accessibleDescription(HWND control) {
    return accessibleText(control, &IAccessible::get_accDescription);
}

// The control that precedes control in its window's z-order.
inline HWND controlBefore(HWND control) {
    return GetWindow(control, GW_HWNDPREV);
}

inline std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline std::wstring textOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}
