// The keyboard of a window: the Tab order, the arrow keys in an option
// group, Enter on a push button.
#pragma once

#include "desktop-win32/platform/OptionGroup.h"

#include <windows.h>

#include <vector>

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
