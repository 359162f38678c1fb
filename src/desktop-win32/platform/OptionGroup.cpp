#include "desktop-win32/platform/OptionGroup.h"

#include "desktop-win32/platform/Text.h"

#include <algorithm>

using namespace korvessa;

namespace {

// The items of an option group: the group's caption takes a row at the top;
// the items share the rest evenly.
constexpr int GroupCaptionHeight = 16;
constexpr int GroupBottomMargin = 4;
constexpr int GroupItemIndent = 10;

// A button of the group, not clipped by the frame that overlaps it.
HWND createSiblingOverlap(HWND parent, const std::string& text, DWORD style, int id) {
    return CreateWindowExW(0, L"Button", widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

void OptionGroup::create(HWND parent, ControlLayout& layout, int font, const ControlRect& rect,
                         const std::string& caption, const char* const* items, int count,
                         int selected, int firstId) {
    // The frame comes before its items in z-order, as a screen reader
    // expects of a group. It lies above them, so neither clips the other:
    // the frame draws only its edge and caption, and lets clicks through.
    m_frame = createSiblingOverlap(parent, caption, BS_GROUPBOX, -1);
    layout.add(m_frame, rect, font);
    const int inside = rect.height - GroupCaptionHeight - GroupBottomMargin;
    const int rowHeight = inside / count;
    const int top = rect.top + GroupCaptionHeight + (inside - rowHeight * count) / 2;
    for (int i = 0; i < count; ++i) {
        HWND button = createSiblingOverlap(parent, items[i], BS_RADIOBUTTON, firstId + i);
        layout.add(button,
                   {rect.left + GroupItemIndent, top + i * rowHeight,
                    rect.width - 2 * GroupItemIndent, rowHeight},
                   font);
        m_buttons.push_back(button);
    }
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
