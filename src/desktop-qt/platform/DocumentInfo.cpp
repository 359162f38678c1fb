/*
 * Joins the fixed product name and ApplicationVersion, read as Latin-1.
 */
#include "desktop-qt/platform/DocumentInfo.h"

#include "core/common/ProgramIdentity.h"

QString documentCreator() {
    return QStringLiteral("Korvessa ") + QString::fromLatin1(ApplicationVersion);
}
