/*
 * Asks Windows for the user's decimal separator and accepts it only if it fits a char.
 */
#include "desktop-win32/platform/WinRegionalSettings.h"

#include <windows.h>

char WinRegionalSettings::decimalSeparator() const {
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    // The length includes the null: "," gives 2.
    if (length == 2 && separator[0] > L' ' && separator[0] < 0x7f)
        return static_cast<char>(separator[0]);
    return '.';
}
