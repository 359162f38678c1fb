// A drawing as the bytes of a PNG, SVG or PDF file. The drawing is painted
// once for each file by a callback, on a device of the drawing's logical
// size (PNG at twice the resolution, so it stays sharp in print).
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QPaintDevice;

enum class ImageFormat { Png, Svg, Pdf };

// The resolution of a drawing's logical pixels.
inline constexpr int ImageLogicalDpi = 96;

// The file-type filters of a save dialog for images, PNG first.
QStringList imageFilters();
// The format of a file: the one its extension names (png, svg, pdf, in any
// case), otherwise the one of the filter picked in the save dialog (PNG when
// that is none of imageFilters()).
ImageFormat imageFormatFor(const QString& fileName, const QString& pickedFilter);

struct ImageDocument {
    QSize size;    // logical pixels, ImageLogicalDpi per inch
    QString title; // SVG and PDF metadata
    QString creator;
    // Paints the drawing over the whole device; false when it could not.
    std::function<bool(QPaintDevice&)> paint;
};

// The bytes of the image file, or an empty array when painting failed.
QByteArray encodeImage(const ImageDocument& document, ImageFormat format);
