// Replacing a file without ever leaving it half-written.
#pragma once

#include <QString>

class QByteArray;

// Writes bytes to a temporary file beside path and, once all is written,
// renames it to path. On failure the file at path is left as it was, no
// temporary file remains, and error is set to the system's description of
// the failure (without a full stop).
bool replaceFileSafely(const QString& path, const QByteArray& bytes, QString& error);

// Saves a document made just before: replaces the file at path with bytes as
// replaceFileSafely does, or, where bytes is empty (the document could not be
// made), leaves it alone and reports notMadeText. A failure shows the error
// report.
void saveDocument(const QString& path, const QByteArray& bytes, const char* notMadeText);
