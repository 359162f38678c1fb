// Plain text on the desktop's default printer, without a printer dialog:
// each line of the text a printed line, a line too long for the page broken
// where it reaches the margin, a new page when a page is full; 15 mm margins
// (or the printer's own unprintable border where it is wider).
#pragma once

#include "core/common/Result.h"
#include "core/common/Seam.h"

#include <windows.h>

#include <string>

// Where printing goes. Tests install their own (see Seam.h).
class PrintDestination {
public:
    virtual ~PrintDestination() = default;
    // A device context of the printer, which the caller deletes; none when
    // there is nothing to print on.
    virtual HDC open() = 0;

    // Used until another is installed: the desktop's default printer.
    static PrintDestination& fallback();
};

// text: UTF-8 with CR LF or LF line ends. The font is Courier New at the
// points given; documentName names the job in the printer's queue.
korvessa::Result<void> printPlainText(const std::string& text, int points,
                                      const std::string& documentName);
