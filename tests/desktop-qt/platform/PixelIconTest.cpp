// The icon made of pixel renderings: the sizes it offers, the rendering it
// takes for a size, and the pixels it shows.
#include "desktop-qt/platform/PixelIcon.h"
#include "support/GuiTestMain.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <vector>

namespace {

QRgb centreColour(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

// A rendering of the given size in one opaque colour.
std::vector<std::uint32_t> filled(int size, QRgb colour) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), colour);
}

} // namespace

class PixelIconTest : public QObject {
    Q_OBJECT

private slots:
    // Never larger than asked: the smallest rendering at least that large,
    // scaled down to the size, or the largest one.
    void pixmapOfASize_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("size");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("the small one") << 16 << 16 << qRgb(255, 0, 0);
        QTest::newRow("below the small one") << 8 << 8 << qRgb(255, 0, 0);
        QTest::newRow("between") << 24 << 24 << qRgb(0, 0, 255);
        QTest::newRow("the large one") << 32 << 32 << qRgb(0, 0, 255);
        QTest::newRow("above the large one") << 64 << 32 << qRgb(0, 0, 255);
    }

    void pixmapOfASize() {
        QFETCH(int, asked);
        QFETCH(int, size);
        QFETCH(QRgb, colour);
        const std::vector<std::uint32_t> large = filled(32, qRgb(0, 0, 255));
        const std::vector<std::uint32_t> small = filled(16, qRgb(255, 0, 0));
        // Given largest first: the order does not matter.
        const IconPixels renderings[] = {{32, large.data()}, {16, small.data()}};
        const QIcon icon = pixelRenderingsIcon(renderings, 2);
        QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(size, size));
        const QPixmap pixmap = icon.pixmap(QSize(asked, asked));
        QCOMPARE(pixmap.size(), QSize(size, size));
        QCOMPARE(centreColour(pixmap), colour);
        QCOMPARE(icon.pixmap(QSize(asked, asked), QIcon::Disabled).size(), QSize(size, size));
    }

    // Pixels as the build stores them, not premultiplied: a half-transparent
    // pixel keeps its colour.
    void pixelsAreNotPremultiplied() {
        const std::vector<std::uint32_t> pixels = filled(16, qRgba(0, 0, 255, 128));
        const IconPixels rendering{16, pixels.data()};
        const QIcon icon = pixelRenderingsIcon(&rendering, 1);
        const QImage image =
            icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.pixel(8, 8), qRgba(0, 0, 255, 128));
    }

    // No renderings at all (a build without them): a null icon, which
    // windows show none for.
    void noRenderingsGiveANullIcon() {
        QVERIFY(pixelRenderingsIcon(nullptr, 0).isNull());
        QVERIFY(pixelRenderingsIcon(nullptr, 0).pixmap(QSize(16, 16)).isNull());
    }
};

KORVESSA_GUI_TEST_MAIN(PixelIconTest)
#include "PixelIconTest.moc"
