// A control's place in a fixed-size window: pixels at 96 pixels per inch,
// relative to the control's parent.
#pragma once

namespace korvessa {

struct ControlRect {
    int left;
    int top;
    int width;
    int height;
};

} // namespace korvessa
