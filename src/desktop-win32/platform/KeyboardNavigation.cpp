#include "desktop-win32/platform/KeyboardNavigation.h"

#include "desktop-win32/platform/Window.h"

namespace {

bool isPushButton(HWND control) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    if (lstrcmpiW(className, L"Button") != 0)
        return false;
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool isSingleLineEdit(HWND control) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    return lstrcmpiW(className, L"Edit") == 0 &&
           !(GetWindowLongPtrW(control, GWL_STYLE) & ES_MULTILINE);
}

bool modifierDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

int KeyboardNavigation::stopOf(HWND focus) const {
    for (std::size_t i = 0; i < m_stops.size(); ++i) {
        const Stop& stop = m_stops[i];
        if (stop.control == focus || (stop.group && stop.group->contains(focus)))
            return static_cast<int>(i);
    }
    return -1;
}

void KeyboardNavigation::focusStop(int index) const {
    const Stop& stop = m_stops[static_cast<std::size_t>(index)];
    if (stop.group) {
        SetFocus(stop.group->tabStop());
        return;
    }
    if (isSingleLineEdit(stop.control))
        focusAndSelectAll(stop.control);
    else
        SetFocus(stop.control);
}

bool KeyboardNavigation::handle(const MSG& message) {
    if (message.message != WM_KEYDOWN)
        return false;
    const int current = stopOf(GetFocus());
    if (current < 0)
        return false;
    const bool control = modifierDown(VK_CONTROL) || modifierDown(VK_MENU);
    const Stop& stop = m_stops[static_cast<std::size_t>(current)];
    switch (message.wParam) {
    case VK_TAB: {
        if (control)
            return false;
        const int count = static_cast<int>(m_stops.size());
        const int step = modifierDown(VK_SHIFT) ? -1 : 1;
        for (int i = 1; i <= count; ++i) {
            const int next = ((current + i * step) % count + count) % count;
            const Stop& candidate = m_stops[static_cast<std::size_t>(next)];
            HWND target = candidate.group ? candidate.group->tabStop() : candidate.control;
            if (IsWindowVisible(target) && IsWindowEnabled(target)) {
                focusStop(next);
                return true;
            }
        }
        return true;
    }
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT:
        if (!stop.group || control)
            return false;
        stop.group->step(message.hwnd,
                         message.wParam == VK_DOWN || message.wParam == VK_RIGHT ? 1 : -1);
        return true;
    case VK_RETURN:
        if (control || !isPushButton(message.hwnd))
            return false;
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    default:
        return false;
    }
}
