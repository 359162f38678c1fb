// Printing of plain text, as a thin layer over Qt's printing (which
// PrintSupport.h loads when first needed). The program prints on the
// desktop's default printer without a printer dialog, with margins of 15 mm
// (more where the printer needs them); a test can install another
// PrintDestination (see Seam.h), a PDF file for instance, and read the text
// back.
#pragma once

#include "core/common/Seam.h"

#include <QString>
#include <QStringList>

class QByteArray;
class QFont;
class QFontMetricsF;
class QLocale;
class QPageSize;
class QPrinter;

// Where print jobs go.
class PrintDestination {
public:
    virtual ~PrintDestination() = default;
    // Points printer at the destination; false when there is nothing to
    // print on.
    virtual bool aim(QPrinter& printer) = 0;

    // Used until another is installed: the desktop's default printer.
    static PrintDestination& fallback();
};

// Prints text as plain text in font: each line of the text becomes a printed
// line (a line wider than the page continues on the next printed line), a new
// page begins when a page is full, and the text is followed by one line end.
// When there is no default printer, the job cannot start or fails, or the
// printing libraries cannot be loaded, shows the error report and returns
// false.
bool printPlainText(const QString& text, const QFont& font);

// The paper a locale expects: Letter where US measures are used, else A4.
QPageSize localePaperSize(const QLocale& locale);

// A PDF document of text laid out as printPlainText prints it (the same
// font, margins, page breaks and continued lines) on paper, with a title and
// a creator in its metadata. Empty when it could not be made.
QByteArray plainTextPdf(const QString& text, const QFont& font, const QPageSize& paper,
                        const QString& title, const QString& creator);

// The printed lines of text, for a line width of width in the units of
// metrics: the text's lines (the line end that follows the text ends the last
// one), each cut into pieces no wider than width.
QStringList printedLines(const QString& text, const QFontMetricsF& metrics, double width);
