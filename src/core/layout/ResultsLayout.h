// The results window's fixed layout (pixels at 96 per inch, each relative to
// the control's parent) and the texts it shows, the same in every desktop face.
#pragma once

#include "core/layout/ControlRect.h"

namespace korvessa {

namespace ResultsLayout {

inline constexpr int ClientWidth = 792;
inline constexpr int ClientHeight = 554;
inline constexpr ControlRect Panel1Geometry{12, 2, 765, 468};
inline constexpr ControlRect MemoGeometry{8, 8, 749, 452};
inline constexpr ControlRect Panel2Geometry{12, 482, 765, 49};
inline constexpr int ButtonTop = 488;
inline constexpr int ButtonWidth = 161;
inline constexpr int ButtonHeight = 37;
inline constexpr int SaveOutputLeft = 28;
inline constexpr int ClearResultsLeft = 220;
inline constexpr int ReturnLeft = 411;
inline constexpr int ExitLeft = 603;

inline constexpr int WindowFontPixels = 11;
inline constexpr int ButtonFontPixels = 13;
inline constexpr int MemoFontPixels = 12;
inline constexpr int PrintFontPoints = 8;
// The printed page's margins on every side, or the printer's own where it
// cannot print that close to an edge: clear of the border most printers
// cannot print on, room to punch and file the page, and still 180 mm across
// A4 (186 mm across Letter) for the report's widest line, 103 characters at
// 8 points (174 mm).
inline constexpr double PrintMarginMillimetres = 15;

inline constexpr const char* PrinterMenuCaption = "Printer options...";
inline constexpr const char* PrintAllCaption = "Print All";
inline constexpr const char* PrintSelectionCaption = "Print Selection";
inline constexpr const char* SaveAsPdfCaption = "Save as PDF...";
inline constexpr const char* ChartMenuCaption = "Chart";
inline constexpr const char* ProfileChartCaption = "Profile chart...";
inline constexpr const char* SaveOutputCaption = "Save Output";
inline constexpr const char* ClearResultsCaption = "Clear Results";
inline constexpr const char* ReturnCaption = "Return to Worksheet";
inline constexpr const char* ExitCaption = "Exit";

inline constexpr const char* NothingSelectedText = "You have not selected any text.";
inline constexpr const char* NothingToSaveText = "There is no text to save.";
// Why printing failed.
inline constexpr const char* NoPrinterText = "There is no default printer installed.";
inline constexpr const char* CannotStartText = "The printer could not start the print job.";
inline constexpr const char* JobFailedText = "The print job failed.";
inline constexpr const char* PdfTitle = "Korvessa report";
inline constexpr const char* PdfNotMadeText = "The PDF document could not be made";
// What a screen reader speaks for the results text, which has no label.
inline constexpr const char* ResultsTextName = "Results";
// The name Save Output first offers.
inline constexpr const char* FirstOutputName = "results.txt";
// The files Save Output's dialog lists.
inline constexpr const char* OutputFilePattern = "*.txt";

} // namespace ResultsLayout

} // namespace korvessa
