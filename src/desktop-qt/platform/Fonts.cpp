#include "desktop-qt/platform/Fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

// A family Qt is asked for and does not have makes it ask fontconfig for the
// family's fallbacks, a sort of every installed face; naming the installed
// twin asks for nothing.
QString installedCourierNewFamily() {
    const QString courierNew = QString::fromLatin1(CourierNewFamily);
    const QString twin = QString::fromLatin1(CourierNewTwinFamily);
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(courierNew, Qt::CaseInsensitive) &&
        installed.contains(twin, Qt::CaseInsensitive))
        return twin;
    return courierNew;
}

} // namespace

QFont sansSerifFont(int pixels, bool bold) {
    QFont font(QString::fromLatin1(SansSerifFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont courierNewFont(int pixels) {
    QFont font(installedCourierNewFamily());
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixels);
    return font;
}
