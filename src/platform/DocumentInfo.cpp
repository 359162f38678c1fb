/*
 * Joins a fixed name and the version constant into one string.
 */
#include "platform/DocumentInfo.h"

#include "ProgramIdentity.h"

QString documentCreator() {
    return QStringLiteral("Korvessa ") + QString::fromLatin1(ApplicationVersion);
}
