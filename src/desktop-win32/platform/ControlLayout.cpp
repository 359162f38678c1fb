/*
 * Keeps a window's controls, fonts and panels in unscaled pixels and turns them into real sizes
 * for a given DPI. Fonts and controls are registered first; apply then creates the fonts and
 * places the controls, and can be repeated whenever the DPI changes. The unscaled values are never
 * overwritten with scaled ones, so rounding does not build up.
 */
#include "desktop-win32/platform/ControlLayout.h"

#include "desktop-win32/platform/Dpi.h"

using namespace korvessa;

ControlLayout::~ControlLayout() {
    for (const Font& font : m_fonts)
        if (font.handle)
            DeleteObject(font.handle);
}

// Returns an index, not a handle, because apply replaces the handles; the handle stays null until
// then.
int ControlLayout::addFont(const wchar_t* face, int pixels, bool bold) {
    m_fonts.push_back({face, pixels, bold, nullptr});
    return static_cast<int>(m_fonts.size()) - 1;
}

void ControlLayout::add(HWND control, const ControlRect& rect, int font) {
    m_controls.push_back({control, rect, font});
}

// Takes unscaled sizes, so the change survives the next apply. An unregistered control is ignored.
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
        // A negative index leaves the control's font alone.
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
        // Scales the right and bottom edges as sums, just as the left and top are scaled, from the
        // same window origin.
        RECT rect{scaled(panel.rect.left, m_dpi), scaled(panel.rect.top, m_dpi),
                  scaled(panel.rect.left + panel.rect.width, m_dpi),
                  scaled(panel.rect.top + panel.rect.height, m_dpi)};
        DrawEdge(dc, &rect, panel.raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    }
    EndPaint(window, &paint);
}
