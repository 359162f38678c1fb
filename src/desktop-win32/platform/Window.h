// What the windows share over the Windows API: the window procedure that
// hands messages to the window's object, the 96-DPI layout scaled to the
// window's monitor, fonts, panels, the focus kept while another window is
// active, option groups and the keyboard (Tab order, the arrow keys in an
// option group, Enter on a button).
#pragma once

#include "core/layout/ControlRect.h"

#include <windows.h>

#include <string>
#include <vector>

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

// A child control of the given class, placed later by a ControlLayout.
HWND createControl(HWND parent, const wchar_t* className, const std::string& text, DWORD style,
                   int id, DWORD exStyle = 0);

// The places and fonts of a window's controls and the frames drawn on its
// background (panels), applied again at every DPI.
class ControlLayout {
public:
    ControlLayout() = default;
    ControlLayout(const ControlLayout&) = delete;
    ControlLayout& operator=(const ControlLayout&) = delete;
    ~ControlLayout();

    // A font: face, height in pixels at 96 DPI, weight. Returns its index.
    int addFont(const wchar_t* face, int pixels, bool bold);
    void add(HWND control, const korvessa::ControlRect& rect, int font);
    // A panel, raised or lowered, at rect (96-DPI pixels); panels are drawn
    // in the order they are added.
    void addPanel(const korvessa::ControlRect& rect, bool raised) {
        m_panels.push_back({rect, raised});
    }
    // Gives a placed control a new size (96-DPI pixels), keeping its place.
    void resize(HWND control, int width, int height);
    // Makes the fonts for the DPI and places every control.
    void apply(UINT dpi);
    HFONT font(int index) const { return m_fonts[static_cast<std::size_t>(index)].handle; }
    UINT dpi() const { return m_dpi; }
    // For WM_PAINT: paints the panels on window's background.
    void paintPanels(HWND window) const;

private:
    struct Font {
        const wchar_t* face;
        int pixels;
        bool bold;
        HFONT handle;
    };
    struct Placed {
        HWND control;
        korvessa::ControlRect rect;
        int font;
    };
    struct Panel {
        korvessa::ControlRect rect;
        bool raised;
    };
    void place(const Placed& placed) const;

    std::vector<Font> m_fonts;
    std::vector<Placed> m_controls;
    std::vector<Panel> m_panels;
    UINT m_dpi = 96;
};

// A frame with a caption around radio buttons, one of which is always
// selected; the group is one Tab stop, its selected item, and the arrow keys
// move the selection.
class OptionGroup {
public:
    // Creates the frame and its items in parent, placed in layout at rect
    // (96-DPI pixels, relative to the parent) in the given font.
    void create(HWND parent, ControlLayout& layout, int font, const korvessa::ControlRect& rect,
                const std::string& caption, const char* const* items, int count, int selected,
                int firstId);
    int itemIndex() const;
    void select(int index);
    bool contains(HWND control) const;
    // Moves the selection and the focus to the next (step 1) or previous
    // (step -1) item after from, round the end.
    void step(HWND from, int step);
    // The item that takes the focus from the Tab key: the selected one.
    HWND tabStop() const;
    const std::vector<HWND>& buttons() const { return m_buttons; }

private:
    HWND m_frame = nullptr;
    std::vector<HWND> m_buttons;
};

// A window's Tab order: each stop a control or an option group. Used from
// the message loop, before the message is dispatched.
class KeyboardNavigation {
public:
    void addStop(HWND control) { m_stops.push_back({control, nullptr}); }
    void addStop(OptionGroup& group) { m_stops.push_back({nullptr, &group}); }
    // Tab and Shift+Tab, the arrow keys in an option group and Enter on a
    // push button; true when the message was handled.
    bool handle(const MSG& message);

private:
    struct Stop {
        HWND control;
        OptionGroup* group;
    };
    int stopOf(HWND focus) const;
    void focusStop(int index) const;

    std::vector<Stop> m_stops;
};

// Focuses a single-line edit and selects its whole text.
void focusAndSelectAll(HWND edit);
