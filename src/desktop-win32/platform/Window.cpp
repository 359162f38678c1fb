#include "desktop-win32/platform/Window.h"

#include "desktop-win32/platform/Text.h"

#include <algorithm>

using namespace korvessa;

namespace {

// The items of an option group: the group's caption takes a row at the top;
// the items share the rest evenly.
constexpr int GroupCaptionHeight = 16;
constexpr int GroupBottomMargin = 4;
constexpr int GroupItemIndent = 10;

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

void registerWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure,
                         HICON icon, HICON smallIcon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

bool restoreFocusOnActivate(HWND window, WPARAM wParam, HWND& lastFocus, HWND firstFocus) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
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

void moveToSuggestedRect(HWND window, LPARAM lParam) {
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int scaled(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

UINT windowDpi(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

void setClientSize(HWND window, int width, int height, UINT dpi) {
    RECT rect{0, 0, scaled(width, dpi), scaled(height, dpi)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    AdjustWindowRectExForDpi(&rect, style, GetMenu(window) != nullptr, exStyle, dpi);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void centreOnScreen(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT frame{};
    GetWindowRect(window, &frame);
    const RECT& work = monitor.rcWork;
    const int width = static_cast<int>(frame.right - frame.left);
    const int height = static_cast<int>(frame.bottom - frame.top);
    const int left = static_cast<int>(work.left) +
                     std::max(0, static_cast<int>(work.right - work.left) - width) / 2;
    const int top = static_cast<int>(work.top) +
                    std::max(0, static_cast<int>(work.bottom - work.top) - height) / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND createControl(HWND parent, const wchar_t* className, const std::string& text, DWORD style,
                   int id, DWORD exStyle) {
    return CreateWindowExW(exStyle, className, widen(text).c_str(),
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

ControlLayout::~ControlLayout() {
    for (const Font& font : m_fonts)
        if (font.handle)
            DeleteObject(font.handle);
}

int ControlLayout::addFont(const wchar_t* face, int pixels, bool bold) {
    m_fonts.push_back({face, pixels, bold, nullptr});
    return static_cast<int>(m_fonts.size()) - 1;
}

void ControlLayout::add(HWND control, const ControlRect& rect, int font) {
    m_controls.push_back({control, rect, font});
}

void ControlLayout::resize(HWND control, int width, int height) {
    for (Placed& placed : m_controls)
        if (placed.control == control) {
            placed.rect.width = width;
            placed.rect.height = height;
            place(placed);
        }
}

void ControlLayout::place(const Placed& placed) const {
    const ControlRect& r = placed.rect;
    SetWindowPos(placed.control, nullptr, scaled(r.left, m_dpi), scaled(r.top, m_dpi),
                 scaled(r.width, m_dpi), scaled(r.height, m_dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlLayout::apply(UINT dpi) {
    m_dpi = dpi;
    for (Font& font : m_fonts) {
        if (font.handle)
            DeleteObject(font.handle);
        // A negative height is the character's height without the leading.
        font.handle =
            CreateFontW(-scaled(font.pixels, dpi), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                        FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        CLEARTYPE_QUALITY, DEFAULT_PITCH, font.face);
    }
    for (const Placed& placed : m_controls) {
        if (placed.font >= 0)
            SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(font(placed.font)),
                         FALSE);
        place(placed);
    }
    for (const Placed& placed : m_controls)
        InvalidateRect(placed.control, nullptr, TRUE);
}

void ControlLayout::paintPanels(HWND window) const {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    for (const Panel& panel : m_panels) {
        RECT rect{scaled(panel.rect.left, m_dpi), scaled(panel.rect.top, m_dpi),
                  scaled(panel.rect.left + panel.rect.width, m_dpi),
                  scaled(panel.rect.top + panel.rect.height, m_dpi)};
        DrawEdge(dc, &rect, panel.raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    }
    EndPaint(window, &paint);
}

void OptionGroup::create(HWND parent, ControlLayout& layout, int font, const ControlRect& rect,
                         const std::string& caption, const char* const* items, int count,
                         int selected, int firstId) {
    // The items come before the frame, so that they lie above it.
    const int inside = rect.height - GroupCaptionHeight - GroupBottomMargin;
    const int rowHeight = inside / count;
    const int top = rect.top + GroupCaptionHeight + (inside - rowHeight * count) / 2;
    for (int i = 0; i < count; ++i) {
        HWND button = createControl(parent, L"Button", items[i], BS_RADIOBUTTON, firstId + i);
        layout.add(button,
                   {rect.left + GroupItemIndent, top + i * rowHeight,
                    rect.width - 2 * GroupItemIndent, rowHeight},
                   font);
        m_buttons.push_back(button);
    }
    m_frame = createControl(parent, L"Button", caption, BS_GROUPBOX, -1);
    layout.add(m_frame, rect, font);
    select(selected);
}

int OptionGroup::itemIndex() const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (SendMessageW(m_buttons[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            return static_cast<int>(i);
    return -1;
}

void OptionGroup::select(int index) {
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        SendMessageW(m_buttons[i], BM_SETCHECK,
                     static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool OptionGroup::contains(HWND control) const {
    return std::find(m_buttons.begin(), m_buttons.end(), control) != m_buttons.end();
}

void OptionGroup::step(HWND from, int step) {
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), from);
    if (found == m_buttons.end())
        return;
    const int count = static_cast<int>(m_buttons.size());
    const int next = ((static_cast<int>(found - m_buttons.begin()) + step) % count + count) % count;
    select(next);
    SetFocus(m_buttons[static_cast<std::size_t>(next)]);
}

HWND OptionGroup::tabStop() const {
    return m_buttons[static_cast<std::size_t>(std::max(itemIndex(), 0))];
}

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

void focusAndSelectAll(HWND edit) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}
