#include "platform/DocumentInfo.h"

QString documentCreator() {
    return QStringLiteral("Korvessa " KORVESSA_VERSION);
}
