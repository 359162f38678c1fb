#include "desktop-qt/platform/Printing.h"

#include "core/layout/ResultsLayout.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/PrintSupport.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

using namespace korvessa;

namespace {

using ResultsLayout::CannotStartText;
using ResultsLayout::JobFailedText;
using ResultsLayout::NoPrinterText;
constexpr const char* UnavailableText =
    "Printing is not available: the program's printing module could not be loaded.";

// The margins, the same in every face.
constexpr double MarginMillimetres = ResultsLayout::PrintMarginMillimetres;

// The number of leading characters of line that fit into width (at least one).
qsizetype fittingLength(const QString& line, const QFontMetricsF& metrics, double width) {
    qsizetype length = 1;
    while (length < line.size() && metrics.horizontalAdvance(line.left(length + 1)) <= width)
        ++length;
    return length;
}

void appendPieces(QStringList& out, QString line, const QFontMetricsF& metrics, double width) {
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
    bool aim(QPrinter& printer) override { return printSupport().aimAtDefaultPrinter(printer); }
};

// The margins on the device's paper: ours, or the printer's own where it
// cannot print that close to an edge.
void setMargins(QPagedPaintDevice& device) {
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    layout.setMargins(QMarginsF(
        std::max(MarginMillimetres, least.left()), std::max(MarginMillimetres, least.top()),
        std::max(MarginMillimetres, least.right()), std::max(MarginMillimetres, least.bottom())));
    device.setPageLayout(layout);
}

// Lays text out on the pages of device, a printer or a PDF writer of the
// given resolution, with painter open on it: the printed lines one below the
// other, a new page when a page is full.
bool drawPages(QPagedPaintDevice& device, int resolution, QPainter& painter, const QString& text,
               const QFont& font) {
    painter.setFont(QFont(font, &device));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), &device);
    const QRectF page = device.pageLayout().paintRectPixels(resolution);
    const double lineHeight = metrics.lineSpacing();
    double top = 0;
    for (const QString& line : printedLines(text, metrics, page.width())) {
        if (top > 0 && top + lineHeight > page.height()) {
            if (!device.newPage())
                return false;
            top = 0;
        }
        painter.drawText(QPointF(0, top + metrics.ascent()), line);
        top += lineHeight;
    }
    return true;
}

// A text's pages as printPlainText prints them and plainTextPdf lays them
// out.
class PlainTextPages final : public PrintedPages {
public:
    PlainTextPages(const QString& text, const QFont& font) : m_text(text), m_font(font) {}

    void layOut(QPagedPaintDevice& device) override { setMargins(device); }
    bool draw(QPagedPaintDevice& device, int resolution, QPainter& painter) override {
        return drawPages(device, resolution, painter, m_text, m_font);
    }

private:
    const QString& m_text;
    const QFont& m_font;
};

} // namespace

PrintDestination& PrintDestination::fallback() {
    static DefaultPrinter defaultPrinter;
    return defaultPrinter;
}

QStringList printedLines(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        appendPieces(out, line, metrics, width);
    return out;
}

bool printPlainText(const QString& text, const QFont& font) {
    PlainTextPages pages(text, font);
    switch (printSupport().print(Installed<PrintDestination>::current(), pages)) {
    case PrintOutcome::Printed:
        return true;
    case PrintOutcome::NoPrinter:
        return reportFailure(NoPrinterText);
    case PrintOutcome::CannotStart:
        return reportFailure(CannotStartText);
    case PrintOutcome::Unavailable:
        return reportFailure(UnavailableText);
    case PrintOutcome::Failed:
        break;
    }
    return reportFailure(JobFailedText);
}

QPageSize localePaperSize(const QLocale& locale) {
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

QByteArray plainTextPdf(const QString& text, const QFont& font, const QPageSize& paper,
                        const QString& title, const QString& creator) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer's resolution is that of a printer's PDF output, and the
        // margins are printing's; the paper is the locale's.
        QPdfWriter writer(&buffer);
        writer.setPageSize(paper);
        writer.setTitle(title);
        writer.setCreator(creator);
        PlainTextPages pages(text, font);
        pages.layOut(writer);
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        const bool drawn = pages.draw(writer, writer.resolution(), painter);
        if (!painter.end() || !drawn)
            return {};
    }
    return bytes;
}
