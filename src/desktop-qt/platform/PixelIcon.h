// An icon made of renderings at fixed sizes whose pixels the program holds,
// ready to draw: taking the icon costs no decoding, and nothing is copied
// until a window asks for a size.
#pragma once

#include <QIcon>

#include <cstddef>
#include <cstdint>

// One rendering: size x size pixels, row by row, each an ARGB value (not
// premultiplied) in the machine's byte order (QImage::Format_ARGB32): the
// form the window system takes a window's icon in, so that the pixels reach
// it without a conversion.
struct IconPixels {
    int size;
    const std::uint32_t* pixels;
};

// The renderings are not copied: they must outlive the icon. None gives a
// null icon, which windows show none for.
QIcon pixelRenderingsIcon(const IconPixels* renderings, std::size_t count);
