/*
 * Narrows the system's decimal point to one char: ',' passes, U+066B becomes '.'.
 */
#include "desktop-qt/platform/QtRegionalSettings.h"

#include <QLocale>

char QtRegionalSettings::decimalSeparator() const {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() != 1 || point.at(0).unicode() > 0x7f)
        return '.';
    return point.at(0).toLatin1();
}
