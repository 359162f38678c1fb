/*
 * Joins the program's name and version into one creator string.
 */
#include "desktop-qt/platform/DocumentInfo.h"

#include "core/common/ProgramIdentity.h"

using namespace korvessa;

QString documentCreator() {
    return QStringLiteral("Korvessa ") + QString::fromLatin1(ApplicationVersion);
}
