/*
 * Hands the object's members to the system's dialog, waits for the user, and takes the path back
 * only when one was accepted, so a cancelled run leaves the old name.
 */
#include "desktop-win32/platform/SaveDialog.h"

#include <commdlg.h>

bool SaveDialog::execute(HWND owner) {
    std::wstring buffer = m_fileName;
    // The dialog writes the chosen path over the offered name in this same buffer, which therefore
    // needs room for a long path.
    buffer.resize(32768, L'\0');
    // The filter's description and pattern, each ending in a null, and a
    // null after the last.
    std::wstring filter = m_filter + L'\0' + m_filter + L'\0';
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    if (!m_defaultExtension.empty())
        dialog.lpstrDefExt = m_defaultExtension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                   OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog))
        return false;
    // Stops at the first null, so the unused rest of the buffer stays out of the name.
    m_fileName = buffer.c_str();
    return true;
}
