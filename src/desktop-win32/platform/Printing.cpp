#include "desktop-win32/platform/Printing.h"

#include "core/layout/ResultsLayout.h"
#include "desktop-win32/platform/Text.h"
#include "desktop-win32/platform/Window.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace korvessa;

namespace {

Failure printFailure(const char* text) {
    return Failure{text, FailureMeaning::OperationFailed};
}

std::vector<std::wstring> textLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            lines.push_back(line);
            line.clear();
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else {
            line += c;
        }
    }
    // What follows the last break is a line too, even when empty: "a\r\n" gives "a" and "", and an
    // empty text gives one empty line, so a blank page is still printed.
    lines.push_back(line);
    return lines;
}

// The number of leading characters of line that fit into width (at least one).
int fittingLength(HDC dc, const std::wstring& line, int width) {
    int fit = 0;
    SIZE size{};
    GetTextExtentExPointW(dc, line.c_str(), static_cast<int>(line.size()), width, &fit, nullptr,
                          &size);
    // At least one character must go, or printedLines would cut nothing off and loop for ever on a
    // very narrow area.
    return fit < 1 ? 1 : fit;
}

std::vector<std::wstring> printedLines(HDC dc, const std::wstring& text, int width) {
    std::vector<std::wstring> out;
    for (std::wstring line : textLines(text)) {
        for (;;) {
            // Lines break at the character, not at a word: with room for 100 characters, a line of
            // 250 prints as 100, 100 and 50. An empty line passes straight through and keeps its
            // place on the page.
            const int fit = fittingLength(dc, line, width);
            if (fit >= static_cast<int>(line.size()))
                break;
            out.push_back(line.substr(0, static_cast<std::size_t>(fit)));
            line.erase(0, static_cast<std::size_t>(fit));
        }
        out.push_back(line);
    }
    return out;
}

class DefaultPrinter : public PrintDestination {
public:
    HDC open() override {
        DWORD size = 0;
        GetDefaultPrinterW(nullptr, &size);
        if (size == 0)
            return nullptr;
        std::wstring name(size, L'\0');
        if (!GetDefaultPrinterW(name.data(), &size))
            return nullptr;
        return CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
    }
};

// Where the text goes, in the printer's coordinates (whose origin is the
// corner of its printable area): the margins on the paper, or the printer's
// own unprintable border where that is wider.
struct TextArea {
    int left;
    int top;
    int width;
    int height;
};

TextArea textArea(HDC dc) {
    // In whole device pixels, rounded up: never under the margin.
    const auto margin = [&](int axisPixelsPerInch) {
        // For example, 20 mm at 600 pixels per inch is 472.4 and becomes 473.
        return static_cast<int>(
            std::ceil(ResultsLayout::PrintMarginMillimetres * axisPixelsPerInch / 25.4));
    };
    const int marginX = margin(GetDeviceCaps(dc, LOGPIXELSX));
    const int marginY = margin(GetDeviceCaps(dc, LOGPIXELSY));
    const int paperWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    const int paperHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const int printableWidth = GetDeviceCaps(dc, HORZRES);
    const int printableHeight = GetDeviceCaps(dc, VERTRES);
    // With a margin of 473, paper 4960 wide, an offset of 100 and 4760 printable, left and right
    // are both 473. The area returned starts at 473 - 100 = 373, since drawing coordinates begin
    // at the printable corner, and is 4960 - 946 = 4014 wide.
    const int left = std::max(marginX, offsetX);
    const int top = std::max(marginY, offsetY);
    const int right = std::max(marginX, paperWidth - offsetX - printableWidth);
    const int bottom = std::max(marginY, paperHeight - offsetY - printableHeight);
    return {left - offsetX, top - offsetY, std::max(1, paperWidth - left - right),
            std::max(1, paperHeight - top - bottom)};
}

bool drawPages(HDC dc, const std::wstring& text) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const TextArea area = textArea(dc);
    if (StartPage(dc) <= 0)
        return false;
    int top = 0;
    for (const std::wstring& line : printedLines(dc, text, area.width)) {
        // In an area 1000 high, lines of 150 fit six times; the seventh would end at 1050 and
        // starts a new page. The test for top > 0 lets a line taller than the area print anyway,
        // instead of leaving an empty page before it.
        if (top > 0 && top + lineHeight > area.height) {
            if (EndPage(dc) <= 0 || StartPage(dc) <= 0)
                return false;
            top = 0;
        }
        TextOutW(dc, area.left, area.top + top, line.c_str(), static_cast<int>(line.size()));
        top += lineHeight;
    }
    return EndPage(dc) > 0;
}

} // namespace

PrintDestination& PrintDestination::fallback() {
    static DefaultPrinter printer;
    return printer;
}

Result<void> printPlainText(const std::string& text, int points, const std::string& documentName) {
    HDC dc = Installed<PrintDestination>::current().open();
    if (!dc)
        return printFailure(ResultsLayout::NoPrinterText);
    const int height = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FIXED_PITCH | FF_MODERN, CourierNewFace);
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring name = widen(documentName);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    Result<void> outcome;
    if (StartDocW(dc, &document) <= 0) {
        outcome = printFailure(ResultsLayout::CannotStartText);
    } else if (!drawPages(dc, widen(text))) {
        AbortDoc(dc);
        outcome = printFailure(ResultsLayout::JobFailedText);
    } else if (EndDoc(dc) <= 0) {
        outcome = printFailure(ResultsLayout::JobFailedText);
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    return outcome;
}
