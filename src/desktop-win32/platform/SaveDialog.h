// The system's Save As dialog. It remembers the file chosen last and offers
// it again; the first time it offers the name it was given.
#pragma once

#include <windows.h>

#include <string>

class SaveDialog {
public:
    // filter: the pattern of the files listed ("*.txt").
    SaveDialog(std::wstring firstName, std::wstring filter)
        : m_fileName(std::move(firstName)), m_filter(std::move(filter)) {}
    // Asks before an existing file is replaced; adds no extension to a name
    // typed without one. False when cancelled.
    bool execute(HWND owner);
    const std::wstring& fileName() const { return m_fileName; }

private:
    std::wstring m_fileName;
    std::wstring m_filter;
};
