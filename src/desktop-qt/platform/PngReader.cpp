// An image-format plugin, built into the program (Q_IMPORT_PLUGIN in main),
// that takes on PNG images and has Qt's own PNG reader read them.
//
// Asked to read a PNG file without being told its format (as the style
// reads the pictures it draws group boxes and menu bars with), Qt loads every
// image-format plugin installed (gif, ico, jpeg with libjpeg, svg with its
// library) to ask each whether it reads the format the file's name gives;
// the format is PNG, which Qt reads without any of them. A plugin that claims
// PNG is found by that name without loading anything and asked alone, so
// none of the others is loaded until an image of another format is read.
#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>

namespace {

constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 PngSignatureLength = 8;

// Set while Qt's reader reads on behalf of this plugin, which must then
// decline the image and leave it to the reader's own PNG code.
thread_local bool qtReaderAtWork = false;

struct QtReaderAtWork {
    QtReaderAtWork() { qtReaderAtWork = true; }
    ~QtReaderAtWork() { qtReaderAtWork = false; }
    QtReaderAtWork(const QtReaderAtWork&) = delete;
    QtReaderAtWork& operator=(const QtReaderAtWork&) = delete;
};

class PngHandler final : public QImageIOHandler {
public:
    bool canRead() const override {
        if (!device() || device()->peek(PngSignatureLength) !=
                             QByteArray::fromRawData(PngSignature, PngSignatureLength))
            return false;
        setFormat("png");
        return true;
    }

    bool read(QImage* image) override {
        if (!device())
            return false;
        QImageReader reader(device(), "png");
        reader.setAutoDetectImageFormat(false);
        const QtReaderAtWork atWork;
        return reader.read(image);
    }
};

} // namespace

class PngReaderPlugin final : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "PngReader.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override {
        if (qtReaderAtWork || format != "png" || (device && !device->isReadable()))
            return {};
        return CanRead;
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override {
        auto* handler = new PngHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

#include "PngReader.moc"
