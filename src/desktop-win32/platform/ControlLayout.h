// The places and fonts of a window's controls and its panels, at 96 DPI,
// applied again at every DPI.
#pragma once

#include "core/layout/ControlRect.h"

#include <windows.h>

#include <vector>

// The frames drawn on a window's background are its panels.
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
