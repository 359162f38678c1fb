#include "platform/SafeFile.h"

#include <QByteArray>
#include <QSaveFile>

bool replaceFileSafely(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    // Where the folder cannot take the temporary file, fail rather than write
    // over the old file in place.
    file.setDirectWriteFallback(false);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written)
        error = file.errorString();
    return written;
}
