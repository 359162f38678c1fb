// Option groups: radio buttons in a frame with a caption.
#pragma once

#include "core/layout/ControlRect.h"
#include "desktop-win32/platform/ControlLayout.h"

#include <windows.h>

#include <string>
#include <vector>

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
