/*
 * Builds fonts by family name plus a style hint, which steers Qt to a similar face if the family
 * is missing.
 */
#include "desktop-qt/platform/Fonts.h"

#include <QString>

QFont sansSerifFont(int pixels, bool bold) {
    QFont font(QString::fromLatin1(SansSerifFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont courierNewFont(int pixels) {
    QFont font(QString::fromLatin1(CourierNewFamily));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixels);
    return font;
}
