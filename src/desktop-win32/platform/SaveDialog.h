// The system's Save As dialog. It remembers the file chosen last and offers
// it again; the first time it offers the name it was given.
#pragma once

#include <windows.h>

#include <string>

class SaveDialog {
public:
    // filter: the pattern of the files listed ("*.txt").
    // defaultExtension, when given, is added to a name typed without one.
    SaveDialog(std::wstring firstName, std::wstring filter, std::wstring defaultExtension = {})
        : m_fileName(std::move(firstName)), m_filter(std::move(filter)),
          m_defaultExtension(std::move(defaultExtension)) {}
    // Asks before an existing file is replaced. False when cancelled.
    bool execute(HWND owner);
    const std::wstring& fileName() const { return m_fileName; }

private:
    std::wstring m_fileName;
    std::wstring m_filter;
    std::wstring m_defaultExtension;
};
