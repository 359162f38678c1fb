#include "web/PageLayoutStyle.h"

#include "core/layout/ChartWindowLayout.h"
#include "core/layout/ControlRect.h"
#include "core/layout/ResultsLayout.h"
#include "core/layout/WorksheetLayout.h"

#include <vector>

using namespace korvessa;

namespace {

struct PlacedControl {
    const char* id;
    ControlRect rect;
};

// The page's elements by the ids of the design's controls (the results
// window's panels are ResultsPanel1 and ResultsPanel2, apart from the
// worksheet's Panel1).
std::vector<PlacedControl> placedControls() {
    using namespace ResultsLayout;
    const auto button = [](int left) {
        return ControlRect{left, ButtonTop, ButtonWidth, ButtonHeight};
    };
    return {
        {"DescripFld", DescripFldRect},
        {"Panel3", Panel3Rect},
        {"lblComments", lblCommentsRect},
        {"memoComments", memoCommentsRect},
        {"Panel1", Panel1Rect},
        {"RadioGroup3", RadioGroup3Rect},
        {"Label1", Label1Rect},
        {"txtInput1", txtInput1Rect},
        {"Label2", Label2Rect},
        {"txtInput2", txtInput2Rect},
        {"Label3", Label3Rect},
        {"txtInput3", txtInput3Rect},
        {"Label4", Label4Rect},
        {"txtInput4", txtInput4Rect},
        {"RadioGroup1", RadioGroup1Rect},
        {"pan1", pan1Rect},
        {"cmdCompute", cmdComputeRect},
        {"btnclearData", btnclearDataRect},
        {"ExitBtn", ExitBtnRect},
        {"ResultsPanel1", Panel1Geometry},
        {"memoResults", MemoGeometry},
        {"ResultsPanel2", Panel2Geometry},
        {"cmdSaveOutput", button(SaveOutputLeft)},
        {"cmdClearResults", button(ClearResultsLeft)},
        {"cmdReturn", button(ReturnLeft)},
        {"cmdExit", button(ExitLeft)},
    };
}

std::string px(int pixels) {
    return std::to_string(pixels) + "px";
}

std::string rule(const std::string& selector, const std::string& declarations) {
    return selector + " { " + declarations + " }\n";
}

std::string placement(const ControlRect& rect) {
    return "left: " + px(rect.left) + "; top: " + px(rect.top) + "; width: " + px(rect.width) +
           "; height: " + px(rect.height) + ";";
}

// The narrowest browser window that shows the design's windows whole: a
// window's client area, its border (1 pixel each side), the page's margin
// beside it (16 pixels each side) and room for a vertical scroll bar.
constexpr int WindowBorders = 2;
constexpr int PageMargins = 32;
constexpr int ScrollBarRoom = 17;
constexpr int DesignMinWidth = WorksheetClientWidth + WindowBorders + PageMargins + ScrollBarRoom;

// The design's layout: every control at its place (the page's styles make
// the windows' children absolutely placed within this query).
std::string designLayout() {
    std::string style;
    for (const PlacedControl& control : placedControls())
        style += "  " + rule(std::string("#") + control.id, placement(control.rect));
    style += "  " + rule(".window, #batchPlace", "width: " + px(WorksheetClientWidth) + ";");
    style += "  " + rule(".worksheet", "width: " + px(WorksheetClientWidth) +
                                           "; height: " + px(WorksheetClientHeight) + ";");
    style += "  " + rule(".results", "width: " + px(ResultsLayout::ClientWidth) +
                                         "; height: " + px(ResultsLayout::ClientHeight) + ";");
    return "@media (min-width: " + px(DesignMinWidth) + ") {\n" + style + "}\n";
}

} // namespace

std::string pageNarrowLayoutQuery() {
    return "not all and (min-width: " + px(DesignMinWidth) + ")";
}

std::string pageLayoutStyle() {
    std::string style = designLayout();
    style += rule(".worksheet", "font-size: " + px(DefaultFontPixels) + ";");
    style += rule("#memoComments", "height: " + px(memoCommentsRect.height) + ";");
    style += rule("#memoComments.expanded", "height: " + px(NotesExpandedHeight) + ";");
    style += rule("#memoComments, #notesMirror", "font-size: " + px(NotesFontPixels) + ";");
    // The notes' lines are measured at the design's width of the field on
    // every screen (its border box: the page subtracts borders, scroll bar
    // and padding as the field has them).
    style += rule("#notesMirror", "--notes-field-width: " + px(memoCommentsRect.width) + ";");
    style += rule(".results", "font-size: " + px(ResultsLayout::WindowFontPixels) + ";");
    style += rule(".results button", "font-size: " + px(ResultsLayout::ButtonFontPixels) + ";");
    style += rule("#memoResults", "font-size: " + px(ResultsLayout::MemoFontPixels) + ";");
    style += rule("#chartView", "padding: " + px(ChartWindowLayout::Gap) + ";");
    style += rule(".chart-buttons", "gap: " + px(ChartWindowLayout::ButtonGap) + "; padding: 0 " +
                                        px(ChartWindowLayout::Gap) + " " +
                                        px(ChartWindowLayout::Gap) + ";");
    style += rule(".chart-buttons button",
                  "width: " + px(ChartWindowLayout::ButtonWidth) +
                      "; height: " + px(ChartWindowLayout::ButtonHeight) +
                      "; font-size: " + px(ChartWindowLayout::ButtonFontPixels) + ";");
    style += rule("@media print { #printArea",
                  "font-size: " + std::to_string(ResultsLayout::PrintFontPoints) + "pt; }");
    style +=
        rule("@page",
             "margin: " + std::to_string(static_cast<int>(ResultsLayout::PrintMarginMillimetres)) +
                 "mm;");
    return style;
}
