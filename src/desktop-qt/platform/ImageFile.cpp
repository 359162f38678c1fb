/*
 * Chooses an image format for a file name and encodes a drawing in memory. The filters offered and
 * the format lookup share one table, so a picked filter string can be matched back exactly.
 * encodeImage paints through the document's callback onto a QImage or QPdfWriter, and hands SVG to
 * printSupport.
 */
#include "desktop-qt/platform/ImageFile.h"

#include "desktop-qt/platform/PrintSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <array>
#include <cmath>

namespace {

struct ImageFileType {
    ImageFormat format;
    const char* suffix;
    const char* filter;
};

constexpr std::array<ImageFileType, 3> ImageFileTypes = {{
    {ImageFormat::Png, "png", "PNG image (*.png)"},
    {ImageFormat::Svg, "svg", "SVG image (*.svg)"},
    {ImageFormat::Pdf, "pdf", "PDF document (*.pdf)"},
}};

constexpr int PngScale = 2;
// 72 / 96 = 0.75, so a drawing 800 pixels wide becomes a page 600 points wide.
constexpr double PointsPerPixel = 72.0 / ImageLogicalDpi;
constexpr double InchesPerMetre = 1 / 0.0254;

QByteArray pngBytes(const ImageDocument& document) {
    QImage image(document.size * PngScale, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so areas the callback leaves unpainted need this.
    image.fill(Qt::white);
    // 96 * 2 / 0.0254 rounds to 7559 dots per metre, or 192 dpi, so the doubled pixels keep the
    // drawing's physical size.
    const int dotsPerMetre =
        static_cast<int>(std::lround(ImageLogicalDpi * PngScale * InchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    if (!document.paint(image))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

// One page of exactly the drawing's size, without margins.
QByteArray pdfBytes(const ImageDocument& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(ImageLogicalDpi);
    // ExactMatch stops Qt from substituting a standard paper size that is nearly the same.
    const QPageSize page(QSizeF(document.size) * PointsPerPixel, QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(document.title);
    writer.setCreator(document.creator);
    return document.paint(writer) ? bytes : QByteArray();
}

} // namespace

QStringList imageFilters() {
    QStringList filters;
    for (const ImageFileType& type : ImageFileTypes)
        filters << QString::fromLatin1(type.filter);
    return filters;
}

ImageFormat imageFormatFor(const QString& fileName, const QString& pickedFilter) {
    const QString suffix = QFileInfo(fileName).suffix();
    // The extension outranks the filter: "chart.SVG" gives Svg even with the PNG filter picked,
    // while "chart" falls through to the filter.
    for (const ImageFileType& type : ImageFileTypes)
        if (suffix.compare(QLatin1String(type.suffix), Qt::CaseInsensitive) == 0)
            return type.format;
    for (const ImageFileType& type : ImageFileTypes)
        if (pickedFilter == QLatin1String(type.filter))
            return type.format;
    return ImageFormat::Png;
}

QByteArray encodeImage(const ImageDocument& document, ImageFormat format) {
    switch (format) {
    case ImageFormat::Png:
        return pngBytes(document);
    case ImageFormat::Svg:
        return printSupport().svgImage(document);
    case ImageFormat::Pdf:
        // Leaves the switch for the final return, so every path returns a value.
        break;
    }
    return pdfBytes(document);
}
