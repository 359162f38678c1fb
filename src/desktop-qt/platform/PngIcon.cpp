/*
 * Draws an icon from PNG files or resources that are decoded only when a size is asked for. A
 * request goes from pixmap through bestFor, which picks a rendering from the sorted list, to read,
 * which decodes it or takes it from a short-lived cache. The first read that fills the cache also
 * queues a zero-length timer that empties it. Scaling and the style's mode effects are applied
 * afterwards, on each request.
 */
#include "desktop-qt/platform/PngIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The renderings read since the event loop last ran. Creating a window asks
// for every size twice; the renderings are kept for the second time and
// dropped once the event loop runs again.
struct ReadRenderings {
    // Keyed by the rendering's own size, not the size asked for: with renderings of 16 and 32,
    // requests for 20 and 24 share one decoded 32.
    QHash<int, QPixmap> pixmaps;
    // True from the queuing of the timer until it fires, so that a burst of reads queues one
    // timer.
    bool dropPending = false;
};

class PngRenderingsEngine final : public QIconEngine {
public:
    explicit PngRenderingsEngine(QList<PngRendering> renderings)
        : m_renderings(std::move(renderings)), m_read(std::make_shared<ReadRenderings>()) {
        // Ascending order is what lets bestFor stop at the first rendering that is large enough.
        std::sort(m_renderings.begin(), m_renderings.end(),
                  [](const PngRendering& a, const PngRendering& b) { return a.size < b.size; });
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const PngRendering& rendering : m_renderings)
            sizes << QSize(rendering.size, rendering.size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const PngRendering* rendering = bestFor(size);
        if (!rendering)
            return {};
        return QSize(rendering->size, rendering->size).boundedTo(size);
    }

    // As QIcon promises: never larger than asked, the smallest rendering at
    // least that large scaled down to it, or the largest one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const PngRendering* rendering = bestFor(size);
        if (!rendering)
            return {};
        // Full size, or null when the file could not be read. A null pixmap has width and height 0
        // and so skips the scaling.
        QPixmap pixmap = read(*rendering);
        if (pixmap.width() > size.width() || pixmap.height() > size.height())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }

    bool isNull() override { return m_renderings.isEmpty(); }
    // The clone copies sizes and paths but starts with an empty cache and its own timer flag.
    QIconEngine* clone() const override { return new PngRenderingsEngine(m_renderings); }
    QString key() const override { return QStringLiteral("PngRenderings"); }

private:
    QPixmap read(const PngRendering& rendering) {
        const auto found = m_read->pixmaps.constFind(rendering.size);
        if (found != m_read->pixmaps.constEnd())
            return *found;
        QImageReader reader(rendering.path, "png");
        // With detection off, the reader keeps to the format named above and does not probe the
        // content for others.
        reader.setAutoDetectImageFormat(false);
        const QPixmap pixmap = QPixmap::fromImage(reader.read());
        // A failed read is not kept, so the next request tries the file again. Without an
        // application object there is no event loop to empty the cache, so nothing is stored.
        if (pixmap.isNull() || !QCoreApplication::instance())
            return pixmap;
        m_read->pixmaps.insert(rendering.size, pixmap);
        if (!m_read->dropPending) {
            m_read->dropPending = true;
            // The timer holds only a weak reference: if the icon is destroyed first, the cache
            // goes with it and lock() returns null. A strong one would keep the pixmaps alive
            // until the timer fired.
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [read = std::weak_ptr<ReadRenderings>(m_read)] {
                                   if (const auto renderings = read.lock()) {
                                       renderings->pixmaps.clear();
                                       // Reset together with the clearing, so that the next read
                                       // queues a new timer.
                                       renderings->dropPending = false;
                                   }
                               });
        }
        return pixmap;
    }

    const PngRendering* bestFor(const QSize& size) const {
        if (m_renderings.isEmpty())
            return nullptr;
        const int wanted = std::max(size.width(), size.height());
        for (const PngRendering& rendering : m_renderings)
            if (rendering.size >= wanted)
                return &rendering;
        return &m_renderings.last();
    }

    QList<PngRendering> m_renderings;
    // Shared only so that the timer can watch it weakly; the engine is its lasting owner.
    std::shared_ptr<ReadRenderings> m_read;
};

} // namespace

QIcon pngRenderingsIcon(QList<PngRendering> renderings) {
    return QIcon(new PngRenderingsEngine(std::move(renderings)));
}
