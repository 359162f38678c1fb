// The system's Save As dialog. It remembers the file chosen last and offers
// it again; the first time it offers the name it was given. Tests install
// their own SaveDialogRunner (see Seam.h), so that no dialog waits for a user.
#pragma once

#include "core/common/Seam.h"

#include <windows.h>

#include <optional>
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
    const std::wstring& filter() const { return m_filter; }
    const std::wstring& defaultExtension() const { return m_defaultExtension; }

private:
    std::wstring m_fileName;
    std::wstring m_filter;
    std::wstring m_defaultExtension;
};

// Shows a save dialog for a SaveDialog: the file chosen (full path), or
// nothing when cancelled.
class SaveDialogRunner {
public:
    virtual ~SaveDialogRunner() = default;
    virtual std::optional<std::wstring> run(HWND owner, const SaveDialog& dialog) = 0;

    // Used until another is installed: the system's Save As dialog, which
    // asks before replacing a file.
    static SaveDialogRunner& fallback();
};
