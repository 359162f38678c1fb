/*
 * Turns a failure description into one sentence and shows it through the installed Dialogs.
 */
#include "desktop-qt/platform/FileErrors.h"

#include "desktop-qt/platform/Dialogs.h"

namespace {

// Qt's words where a failure came without any.
constexpr const char* UnknownErrorText = "Unknown error";

} // namespace

QString fileErrorText(const QString& description) {
    QString text = description.trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // Comes before text[0], which needs a character to exist; a description of just "." is also
    // empty by now.
    if (text.isEmpty())
        text = QString::fromLatin1(UnknownErrorText);
    text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

void reportFileError(const QString& description) {
    dialogs().errorReport(fileErrorText(description).toStdString());
}
