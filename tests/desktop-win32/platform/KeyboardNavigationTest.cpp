// A window's keyboard: Tab and Shift+Tab through the stops round the end,
// skipping what is hidden or disabled, into an option group at its selected
// item and into an edit with its text selected; the arrows in a group;
// Enter on a push button clicks it.
#include "desktop-win32/platform/KeyboardNavigation.h"

#include "desktop-win32/platform/Window.h"
#include "support/Win32TestWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* Items[] = {"one", "two"};

struct Stops {
    TestWindow window;
    ControlLayout layout;
    OptionGroup group;
    HWND first = nullptr;
    HWND hidden = nullptr;
    HWND last = nullptr;
    HWND button = nullptr;
    KeyboardNavigation keyboard;

    Stops() {
        first = createControl(window.handle(), L"Edit", "first", ES_AUTOHSCROLL, 1);
        const int font = layout.addFont(L"Arial", 13, false);
        group.create(window.handle(), layout, font, {10, 40, 200, 80}, "Group", Items, 2, 1, 10);
        hidden = createControl(window.handle(), L"Edit", "hidden", ES_AUTOHSCROLL, 2);
        ShowWindow(hidden, SW_HIDE);
        last = createControl(window.handle(), L"Edit", "last", ES_AUTOHSCROLL, 3);
        button = createControl(window.handle(), L"Button", "Go", BS_PUSHBUTTON, 4);
        layout.add(first, {10, 10, 100, 20}, font);
        layout.add(last, {10, 130, 100, 20}, font);
        layout.add(button, {10, 160, 100, 20}, font);
        layout.apply(96);
        keyboard.addStop(first);
        keyboard.addStop(group);
        keyboard.addStop(hidden);
        keyboard.addStop(last);
        keyboard.addStop(button);
    }

    // Presses the key in the focused control; true when the keyboard took it.
    bool press(WPARAM key, bool shift = false) { return keyboard.handle(keyDown(key, shift)); }
};

DWORD selectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return end - start;
}

} // namespace

TEST(KeyboardNavigationTest, tabVisitsTheStopsInOrderRoundTheEnd) {
    Stops s;
    SetFocus(s.first);
    const HWND forward[] = {s.group.buttons()[1], s.last, s.button, s.first};
    for (HWND expected : forward) {
        EXPECT_TRUE(s.press(VK_TAB));
        EXPECT_EQ(GetFocus(), expected);
    }
    EXPECT_EQ(selectionOf(s.first), 5u);
    const HWND backward[] = {s.button, s.last, s.group.buttons()[1], s.first};
    for (HWND expected : backward) {
        EXPECT_TRUE(s.press(VK_TAB, true));
        EXPECT_EQ(GetFocus(), expected);
    }
}

TEST(KeyboardNavigationTest, aDisabledStopIsSkipped) {
    Stops s;
    EnableWindow(s.last, FALSE);
    SetFocus(s.group.buttons()[1]);
    EXPECT_TRUE(s.press(VK_TAB));
    EXPECT_EQ(GetFocus(), s.button);
}

TEST(KeyboardNavigationTest, arrowsMoveWithinTheGroupOnly) {
    Stops s;
    SetFocus(s.group.buttons()[1]);
    EXPECT_TRUE(s.press(VK_DOWN));
    EXPECT_EQ(s.group.itemIndex(), 0);
    EXPECT_EQ(GetFocus(), s.group.buttons()[0]);
    EXPECT_TRUE(s.press(VK_LEFT));
    EXPECT_EQ(s.group.itemIndex(), 1);
    // Tab leaves the group and comes back to its selected item.
    EXPECT_TRUE(s.press(VK_TAB));
    EXPECT_TRUE(s.press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), s.group.buttons()[1]);
    // In an edit the arrows are the edit's own.
    SetFocus(s.first);
    EXPECT_FALSE(s.press(VK_DOWN));
}

TEST(KeyboardNavigationTest, enterClicksTheFocusedPushButton) {
    Stops s;
    int clicks = 0;
    SetWindowSubclass(
        s.window.handle(),
        [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
           DWORD_PTR counter) -> LRESULT {
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 4)
                ++*reinterpret_cast<int*>(counter);
            return DefSubclassProc(window, message, wParam, lParam);
        },
        1, reinterpret_cast<DWORD_PTR>(&clicks));
    SetFocus(s.button);
    EXPECT_TRUE(s.press(VK_RETURN));
    EXPECT_EQ(clicks, 1);
    SetFocus(s.last);
    EXPECT_FALSE(s.press(VK_RETURN));
    EXPECT_EQ(clicks, 1);
}
