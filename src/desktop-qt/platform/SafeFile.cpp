#include "desktop-qt/platform/SafeFile.h"

#include "desktop-qt/platform/FileErrors.h"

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

void saveDocument(const QString& path, const QByteArray& bytes, const char* notMadeText) {
    QString error = QString::fromLatin1(notMadeText);
    if (!bytes.isEmpty() && replaceFileSafely(path, bytes, error))
        return;
    reportFileError(error);
}
