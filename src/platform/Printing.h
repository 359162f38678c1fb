// Printing of plain text, as a thin layer over Qt's printing. The program
// prints on the desktop's default printer without a printer dialog; a test
// can send the jobs to a PDF file instead (setPrintToPdfFile) and read the
// text back.
#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QFontMetricsF;

// Prints text as plain text in font: each line of the text becomes a printed
// line (a line wider than the page continues on the next printed line), a new
// page begins when a page is full, and the text is followed by one line end.
// When there is no default printer or the job cannot start or fails, shows
// the error report and returns false.
bool printPlainText(const QString& text, const QFont& font);

// Test route: while fileName is not empty, print jobs are written as PDF to
// that file instead of going to the default printer.
void setPrintToPdfFile(const QString& fileName);

// The printed lines of text, for a line width of width in the units of
// metrics: the text's lines (the line end that follows the text ends the last
// one), each cut into pieces no wider than width.
QStringList printedLines(const QString& text, const QFontMetricsF& metrics, double width);
