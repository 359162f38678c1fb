/*
 * Breaks text into lines that fit the page and draws them page by page. printPlainText() has the
 * destination aim the printer, starts the painter and sets the font, in that order, since
 * drawPages() measures with the painter's font. A failure at any of these stages ends in an error
 * report and false.
 */
#include "platform/Printing.h"

#include "Metrics_Papers/Dialogs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr const char* NoPrinterText = "There is no default printer installed.";
constexpr const char* CannotStartText = "The printer could not start the print job.";
constexpr const char* JobFailedText = "The print job failed.";

// The number of leading characters of line that fit into width (at least one).
qsizetype fittingLength(const QString& line, const QFontMetricsF& metrics, double width) {
    // Starting at one guarantees progress: appendPieces() removes this many characters each time
    // and would otherwise loop for ever on a very narrow page.
    qsizetype length = 1;
    while (length < line.size() && metrics.horizontalAdvance(line.left(length + 1)) <= width)
        ++length;
    return length;
}

void appendPieces(QStringList& out, QString line, const QFontMetricsF& metrics, double width) {
    // With characters 4 wide and a width of 10, "abcde" becomes "ab", "cd" and "e". A single
    // character is kept even if too wide, and an empty line still yields one empty piece.
    while (metrics.horizontalAdvance(line) > width && line.size() > 1) {
        const qsizetype length = fittingLength(line, metrics, width);
        out << line.left(length);
        line.remove(0, length);
    }
    out << line;
}

bool reportFailure(const char* text) {
    dialogs().errorReport(text);
    return false;
}

class DefaultPrinter final : public PrintDestination {
public:
    bool aim(QPrinter& printer) override {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull())
            return false;
        printer.setPrinterName(defaultPrinter.printerName());
        return true;
    }
};

bool drawPages(QPrinter& printer, QPainter& painter, const QString& text) {
    // Measured for the printer, so that the text and the page rectangle are both in the printer's
    // pixels.
    const QFontMetricsF metrics(painter.font(), &printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double lineHeight = metrics.lineSpacing();
    double top = 0;
    for (const QString& line : printedLines(text, metrics, page.width())) {
        // With a page 100 high and lines of 30, the fourth line would end at 120 and opens a new
        // page. The test for top > 0 keeps a line taller than the page from being preceded by a
        // blank one.
        if (top > 0 && top + lineHeight > page.height()) {
            if (!printer.newPage())
                return false;
            top = 0;
        }
        // drawText takes the baseline, so the ascent is added to the line's top.
        painter.drawText(QPointF(0, top + metrics.ascent()), line);
        top += lineHeight;
    }
    return true;
}

} // namespace

PrintDestination& PrintDestination::fallback() {
    static DefaultPrinter defaultPrinter;
    return defaultPrinter;
}

QStringList printedLines(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList out;
    // Text that ends with a line end gives a last, empty line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        appendPieces(out, line, metrics, width);
    return out;
}

bool printPlainText(const QString& text, const QFont& font) {
    QPrinter printer(QPrinter::HighResolution);
    // The printer is chosen before painting begins, because it cannot be changed while a job is
    // active.
    if (!Installed<PrintDestination>::current().aim(printer))
        return reportFailure(NoPrinterText);
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer))
        return reportFailure(CannotStartText);
    // Ties the font to the printer's resolution, so a size in points keeps its real size on paper.
    painter.setFont(QFont(font, &printer));
    painter.setPen(Qt::black);
    const bool drawn = drawPages(printer, painter, text);
    // Ends the job even after drawing failed; ending can fail too, so its result counts as well.
    const bool ended = painter.end();
    if (!drawn || !ended || printer.printerState() == QPrinter::Error)
        return reportFailure(JobFailedText);
    return true;
}
