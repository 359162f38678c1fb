// An icon made of PNG renderings at fixed sizes (Qt resources or files). The
// renderings are read, as PNG, when a window is created and takes its icon,
// and dropped again when the event loop next runs: the large ones would
// otherwise stay in memory for the whole run.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

struct PngRendering {
    int size; // width and height in pixels
    QString path;
};

QIcon pngRenderingsIcon(QList<PngRendering> renderings);
