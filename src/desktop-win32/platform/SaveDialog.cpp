/*
 * Asks the user where to save and remembers the answer. The request goes through the installed
 * runner; the system's one offers the remembered name in a buffer that the dialog overwrites with
 * the chosen path.
 */
#include "desktop-win32/platform/SaveDialog.h"

#include <commdlg.h>

namespace {

class SystemSaveDialog : public SaveDialogRunner {
public:
    std::optional<std::wstring> run(HWND owner, const SaveDialog& settings) override {
        std::wstring buffer = settings.fileName();
        // Resizing keeps the offered name and leaves room after it for a longer path.
        buffer.resize(32768, L'\0');
        // The filter's description and pattern, each ending in a null, and a
        // null after the last.
        const std::wstring filter = settings.filter() + L'\0' + settings.filter() + L'\0';
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = filter.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = buffer.data();
        dialog.nMaxFile = static_cast<DWORD>(buffer.size());
        if (!settings.defaultExtension().empty())
            dialog.lpstrDefExt = settings.defaultExtension().c_str();
        dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                       OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
        // Zero means failure as well as cancelling, so both come back as no file.
        if (!GetSaveFileNameW(&dialog))
            return std::nullopt;
        // Copies up to the first null, leaving out the buffer's unused tail.
        return std::wstring(buffer.c_str());
    }
};

} // namespace

SaveDialogRunner& SaveDialogRunner::fallback() {
    static SystemSaveDialog system;
    return system;
}

bool SaveDialog::execute(HWND owner) {
    const std::optional<std::wstring> chosen =
        korvessa::Installed<SaveDialogRunner>::current().run(owner, *this);
    // Returning here keeps the earlier name for the next run.
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}
