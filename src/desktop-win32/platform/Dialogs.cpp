#include "desktop-win32/platform/Dialogs.h"

#include "desktop-win32/platform/Text.h"

using namespace korvessa;

namespace {

constexpr const wchar_t* WarningCaption = L"Warning";
constexpr const wchar_t* ConfirmCaption = L"Confirm";
constexpr const wchar_t* ErrorCaption = L"Error";
constexpr const char* UnknownErrorText = "Unknown error";

// Line breaks as a message box wants them: CR LF.
std::wstring boxText(const std::string& text) {
    std::wstring shown;
    const std::wstring wide = widen(text);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        if (c == L'\r' || c == L'\n') {
            shown += L"\r\n";
            if (c == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n')
                ++i;
        } else {
            shown += c;
        }
    }
    return shown;
}

int showBox(HWND owner, const std::string& text, const wchar_t* caption, UINT type) {
    return MessageBoxW(owner, boxText(text).c_str(), caption, type | MB_SETFOREGROUND);
}

} // namespace

void showWarning(HWND owner, const std::string& text) {
    showBox(owner, text, WarningCaption, MB_OK | MB_ICONWARNING);
}

void showErrorReport(HWND owner, const std::string& text) {
    showBox(owner, text, ErrorCaption, MB_OK | MB_ICONERROR);
}

bool askYesNo(HWND owner, const std::string& text) {
    return showBox(owner, text, ConfirmCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void showMessage(HWND owner, const Failure& message) {
    if (message.beep)
        MessageBeep(MB_OK);
    if (message.kind == MessageKind::ErrorReport)
        showErrorReport(owner, message.message);
    else
        showWarning(owner, message.message);
}

std::string systemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length ? narrow(std::wstring(buffer, length)) : std::string();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' '))
        text.pop_back();
    if (text.empty())
        text = UnknownErrorText;
    return text + ".";
}
