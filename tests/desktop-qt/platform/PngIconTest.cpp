// The icon made of PNG renderings: the sizes it offers, the rendering it
// takes for a size, and renderings read afresh once the event loop has run.
#include "desktop-qt/platform/PngIcon.h"
#include "support/GuiTestMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {

QRgb centreColour(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2) | 0xff000000;
}

} // namespace

class PngIconTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A rendering of the given size in one colour.
    QString rendering(const QString& name, int size, QRgb colour) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }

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
        // Given largest first: the order does not matter.
        const QIcon icon = pngRenderingsIcon({{32, rendering("large.png", 32, qRgb(0, 0, 255))},
                                              {16, rendering("small.png", 16, qRgb(255, 0, 0))}});
        QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(size, size));
        const QPixmap pixmap = icon.pixmap(QSize(asked, asked));
        QCOMPARE(pixmap.size(), QSize(size, size));
        QCOMPARE(centreColour(pixmap), colour);
        QCOMPARE(icon.pixmap(QSize(asked, asked), QIcon::Disabled).size(), QSize(size, size));
    }

    // A window asks for every size twice as it is created: the renderings
    // read are kept until the event loop runs, then read afresh.
    void renderingsAreNotKept() {
        const QString path = rendering("changing.png", 16, qRgb(255, 0, 0));
        const QIcon icon = pngRenderingsIcon({{16, path}});
        QCOMPARE(centreColour(icon.pixmap(QSize(16, 16))), qRgb(255, 0, 0));
        QVERIFY(!rendering("changing.png", 16, qRgb(0, 255, 0)).isEmpty());
        QCOMPARE(centreColour(icon.pixmap(QSize(16, 16))), qRgb(255, 0, 0));
        QCoreApplication::processEvents();
        QCOMPARE(centreColour(icon.pixmap(QSize(16, 16))), qRgb(0, 255, 0));
    }

    void missingRenderingGivesNoPixmap() {
        const QIcon icon = pngRenderingsIcon({{16, m_dir.filePath("missing.png")}});
        QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
        QVERIFY(!icon.isNull());
        // No renderings at all (a build without them): a null icon, which
        // windows show none for.
        QVERIFY(pngRenderingsIcon({}).isNull());
        QVERIFY(pngRenderingsIcon({}).pixmap(QSize(16, 16)).isNull());
    }
};

KORVESSA_GUI_TEST_MAIN(PngIconTest)
#include "PngIconTest.moc"
