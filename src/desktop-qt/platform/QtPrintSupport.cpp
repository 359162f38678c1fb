/*
 * Runs print jobs and makes SVG images directly on Qt's libraries. A print job aims the printer,
 * sets its layout, opens a painter, draws and closes, and each stage that fails maps to its own
 * PrintOutcome. The destination and the pages come from the caller, so this code decides only the
 * order and the result.
 */
#include "desktop-qt/platform/QtPrintSupport.h"

#include "desktop-qt/platform/ImageFile.h"
#include "desktop-qt/platform/Printing.h"

#include <QBuffer>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>

namespace {

class QtPrintSupport final : public PrintSupport {
public:
    PrintOutcome print(PrintDestination& destination, PrintedPages& pages) override {
        QPrinter printer(QPrinter::HighResolution);
        if (!destination.aim(printer))
            return PrintOutcome::NoPrinter;
        // Comes after aim, since the margins depend on the chosen printer, and before begin, which
        // starts the job with this layout.
        pages.layOut(printer);
        QPainter painter;
        if (!printer.isValid() || !painter.begin(&printer))
            return PrintOutcome::CannotStart;
        const bool drawn = pages.draw(printer, printer.resolution(), painter);
        // Called even when drawing failed, so that the job is closed before the outcome is
        // decided.
        const bool ended = painter.end();
        if (!drawn || !ended || printer.printerState() == QPrinter::Error)
            return PrintOutcome::Failed;
        return PrintOutcome::Printed;
    }

    bool aimAtDefaultPrinter(QPrinter& printer) override {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull())
            return false;
        printer.setPrinterName(defaultPrinter.printerName());
        return true;
    }

    QByteArray svgImage(const ImageDocument& document) override {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(document.size);
        // Matches the size, so one drawing unit is one unit of the document's size.
        generator.setViewBox(QRect(QPoint(0, 0), document.size));
        generator.setResolution(ImageLogicalDpi);
        generator.setTitle(document.title);
        generator.setDescription(document.creator);
        // The bytes are read only after paint returns, because the generator writes through buffer
        // while painting.
        return document.paint(generator) ? bytes : QByteArray();
    }
};

} // namespace

PrintSupport& qtPrintSupport() {
    // Built on the first call and shared by every caller; it has no fields, so jobs leave nothing
    // behind in it.
    static QtPrintSupport support;
    return support;
}
