// The built-in PNG reader: PNG images read whichever way Qt is asked for
// them, with the same pixels, and no image-format plugin loaded for it.
#include "support/GuiTestMain.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QtPlugin>

#include <cstdlib>

Q_IMPORT_PLUGIN(PngReaderPlugin)

namespace {

// A 3 x 2 RGBA image: red, green, blue; white, black, and a half-transparent
// dark blue.
const QByteArray TinyPng = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d4948445200000003000000020806000000"
    "9d74661a0000001a4944415478da63f8cfc0f01f0c19fe0349206000b204140c1a00a1f90bd649741d2000"
    "00000049454e44ae426082");

const QRgb TinyPixels[2][3] = {
    {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 255)},
    {qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255), qRgba(16, 32, 48, 128)}};

// The image-format plugins mapped into this process so far.
QStringList loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    plugins.removeDuplicates();
    return plugins;
}

// Whether image holds TinyPixels (to one unit a channel: premultiplied
// alpha, as a pixmap keeps it, rounds the translucent pixel).
bool hasTinyPixels(const QImage& image) {
    if (image.size() != QSize(3, 2))
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const QRgb read = argb.pixel(x, y);
            const QRgb expected = TinyPixels[y][x];
            if (!near(qRed(read), qRed(expected)) || !near(qGreen(read), qGreen(expected)) ||
                !near(qBlue(read), qBlue(expected)) || !near(qAlpha(read), qAlpha(expected)))
                return false;
        }
    return true;
}

} // namespace

class PngReaderTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString written(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

private slots:
    // The ways the program and Qt read a PNG without naming its format (the
    // file's suffix tells it), or with the format and no guessing (the
    // program's icon), and Qt's own picture for group boxes. Runs first: a
    // plugin once loaded stays.
    void readsPngWithoutImagePlugins() {
        const QString path = written("tiny.png", TinyPng);
        QVERIFY(!path.isEmpty());
        QVERIFY(hasTinyPixels(QImage(path)));
        QVERIFY(hasTinyPixels(QPixmap(path).toImage()));
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        QVERIFY(hasTinyPixels(reader.read()));
        QCOMPARE(QImageReader(path).format(), QByteArray("png"));
        const QImage groupBox(QStringLiteral(":/qt-project.org/styles/commonstyle/images/"
                                             "fusion_groupbox.png"));
        QVERIFY(!groupBox.isNull());
        QCOMPARE(loadedImagePlugins(), QStringList());
    }

    // Named with its format and guessing allowed, a PNG still reads (after
    // Qt has asked the other plugins first).
    void readsPngNamedWithItsFormat() {
        const QString path = written("named.png", TinyPng);
        QVERIFY(hasTinyPixels(QImage(path, "PNG")));
        QVERIFY(hasTinyPixels(QImage::fromData(TinyPng, "png")));
    }

    // A file named .png that holds no PNG reads as no image, as without the
    // plugin: no loop of the reader asking itself, no crash.
    void damagedPngReadsAsNoImage() {
        const QString path = written("damaged.png", TinyPng.left(40) + QByteArray(30, 'x'));
        QVERIFY(!path.isEmpty());
        QVERIFY(QImage(path).isNull());
        const QString notPng = written("text.png", "not an image at all");
        QVERIFY(QImage(notPng).isNull());
    }
};

KORVESSA_GUI_TEST_MAIN(PngReaderTest)
#include "PngReaderTest.moc"
