// Plain text on the desktop's default printer, without a printer dialog:
// each line of the text a printed line, a line too long for the page broken
// where it reaches the margin, a new page when a page is full; 15 mm margins
// (or the printer's own unprintable border where it is wider).
#pragma once

#include "core/common/Result.h"

#include <string>

// text: UTF-8 with CR LF or LF line ends. The font is Courier New at the
// points given; documentName names the job in the printer's queue.
korvessa::Result<void> printPlainText(const std::string& text, int points,
                                      const std::string& documentName);
