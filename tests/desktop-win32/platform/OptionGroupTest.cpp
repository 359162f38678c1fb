// An option group: one item always selected, the arrows move the selection
// round the end, the Tab stop is the selected item, and the frame comes
// before its items in z-order with its caption as its name.
#include "desktop-win32/platform/OptionGroup.h"

#include "support/Win32TestWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* Items[] = {"first", "second", "third"};

struct Group {
    TestWindow window;
    ControlLayout layout;
    OptionGroup group;
    Group() {
        const int font = layout.addFont(L"Arial", 13, false);
        group.create(window.handle(), layout, font, {10, 10, 200, 100}, "Basis", Items, 3, 1, 50);
        layout.apply(96);
    }
};

} // namespace

TEST(OptionGroupTest, arrowsMoveTheSelectionAndTheFocusRoundTheEnd) {
    Group g;
    const std::vector<HWND>& buttons = g.group.buttons();
    EXPECT_EQ(g.group.itemIndex(), 1);
    EXPECT_EQ(g.group.tabStop(), buttons[1]);
    const struct { int from, step, to; } steps[] = {{1, 1, 2}, {2, 1, 0}, {0, -1, 2}, {2, -1, 1}};
    for (const auto& s : steps) {
        g.group.step(buttons[static_cast<std::size_t>(s.from)], s.step);
        EXPECT_EQ(g.group.itemIndex(), s.to) << s.from << " by " << s.step;
        EXPECT_EQ(GetFocus(), buttons[static_cast<std::size_t>(s.to)]);
        EXPECT_EQ(g.group.tabStop(), buttons[static_cast<std::size_t>(s.to)]);
        int checked = 0;
        for (HWND button : buttons)
            checked += SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
        EXPECT_EQ(checked, 1);
    }
    g.group.select(7);
    EXPECT_EQ(g.group.itemIndex(), 1);
}

TEST(OptionGroupTest, theFrameLeadsItsItemsAndIsNamedByItsCaption) {
    Group g;
    const std::vector<HWND>& buttons = g.group.buttons();
    HWND frame = controlBefore(buttons[0]);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    EXPECT_EQ(accessibleName(frame), L"Basis");
    for (std::size_t i = 1; i < buttons.size(); ++i)
        EXPECT_EQ(controlBefore(buttons[i]), buttons[i - 1]);
    EXPECT_EQ(accessibleName(buttons[2]), L"third");
}
