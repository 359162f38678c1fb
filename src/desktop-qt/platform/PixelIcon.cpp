/*
 * Draws an icon from raw pixel arrays through a custom QIconEngine. The constructor sorts the
 * renderings by size, bestFor picks one from that order, and pixmap wraps its pixels, shrinks them
 * if needed and applies the style's look for modes other than Normal. paint goes through pixmap,
 * so painted and fetched icons look the same. Nothing is cached here: each request starts again
 * from the caller's pixels.
 */
#include "desktop-qt/platform/PixelIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

class PixelRenderingsEngine final : public QIconEngine {
public:
    PixelRenderingsEngine(const IconPixels* renderings, std::size_t count)
        : m_renderings(renderings, renderings + count) {
        // bestFor relies on this ascending order: its first match is the smallest one that fits,
        // and its last element the largest.
        std::sort(m_renderings.begin(), m_renderings.end(),
                  [](const IconPixels& a, const IconPixels& b) { return a.size < b.size; });
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const IconPixels& rendering : m_renderings)
            sizes << QSize(rendering.size, rendering.size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const IconPixels* rendering = bestFor(size);
        if (!rendering)
            return {};
        return QSize(rendering->size, rendering->size).boundedTo(size);
    }

    // As QIcon promises: never larger than asked, the smallest rendering at
    // least that large scaled down to it, or the largest one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const IconPixels* rendering = bestFor(size);
        if (!rendering)
            return {};
        QPixmap pixmap = toPixmap(*rendering);
        // Only shrinks: with renderings of 16 and 32, a request for 20 x 20 scales the 32 down to
        // 20, while one for 64 x 64 returns the 32 as it is.
        if (pixmap.width() > size.width() || pixmap.height() > size.height())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Styles exist only under a QApplication; with another application object, or none, every
        // mode gets the plain picture.
        if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return pixmap;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap drawn = pixmap(rect.size(), mode, state);
        QRect target(QPoint(), drawn.size());
        // A picture smaller than rect, such as the largest rendering in a bigger area, is centred
        // and not stretched.
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }

    bool isNull() override { return m_renderings.isEmpty(); }
    QIconEngine* clone() const override {
        return new PixelRenderingsEngine(m_renderings.constData(),
                                         static_cast<std::size_t>(m_renderings.size()));
    }
    QString key() const override { return QStringLiteral("PixelRenderings"); }

private:
    // A pixmap that shares the program's pixels, in their own format.
    static QPixmap toPixmap(const IconPixels& rendering) {
        // QImage does not copy this buffer, and the const pointer makes it read-only to Qt. Rows
        // of 32-bit pixels need no padding, so no stride is given.
        const QImage image(reinterpret_cast<const uchar*>(rendering.pixels), rendering.size,
                           rendering.size, QImage::Format_ARGB32);
        return QPixmap::fromImage(image, Qt::NoFormatConversion);
    }

    const IconPixels* bestFor(const QSize& size) const {
        if (m_renderings.isEmpty())
            return nullptr;
        // The longer side decides, so a request for 24 x 16 looks for a rendering of at least 24.
        const int wanted = std::max(size.width(), size.height());
        for (const IconPixels& rendering : m_renderings)
            if (rendering.size >= wanted)
                return &rendering;
        return &m_renderings.last();
    }

    // Holds sizes and pointers, not pixels; a clone points at the same pixel arrays.
    QList<IconPixels> m_renderings;
};

} // namespace

QIcon pixelRenderingsIcon(const IconPixels* renderings, std::size_t count) {
    // QIcon takes ownership of the engine.
    return QIcon(new PixelRenderingsEngine(renderings, count));
}
