#include "desktop-win32/platform/Dialogs.h"

#include "core/layout/MessageBoxTexts.h"
#include "desktop-win32/platform/Text.h"

using namespace korvessa;

namespace {

// Line breaks as a message box wants them: CR LF.
std::wstring boxText(const std::string& text) {
    std::wstring shown;
    const std::wstring wide = widen(text);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        // CR, LF and CR LF each count as one break: "a\rb\r\nc" becomes three lines. Without the
        // skip below, a CR LF would leave a blank line.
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

int showBox(HWND owner, const std::string& text, const char* caption, UINT type) {
    return MessageBoxW(owner, boxText(text).c_str(), widen(caption).c_str(),
                       type | MB_SETFOREGROUND);
}

class SystemDialogs : public Dialogs {
public:
    void warning(HWND owner, const std::string& text) override {
        showBox(owner, text, MessageBoxTexts::WarningCaption, MB_OK | MB_ICONWARNING);
    }
    bool confirm(HWND owner, const std::string& text) override {
        return showBox(owner, text, MessageBoxTexts::ConfirmCaption, MB_YESNO | MB_ICONQUESTION) ==
               IDYES;
    }
    void errorReport(HWND owner, const std::string& text) override {
        showBox(owner, text, MessageBoxTexts::ErrorCaption, MB_OK | MB_ICONERROR);
    }
    void beep() override { MessageBeep(MB_OK); }
};

} // namespace

Dialogs& Dialogs::fallback() {
    static SystemDialogs system;
    return system;
}

void showWarning(HWND owner, const std::string& text) {
    dialogs().warning(owner, text);
}

void showErrorReport(HWND owner, const std::string& text) {
    dialogs().errorReport(owner, text);
}

bool askYesNo(HWND owner, const std::string& text) {
    return dialogs().confirm(owner, text);
}

void showMessage(HWND owner, const Failure& message) {
    if (message.asksForAttention)
        dialogs().beep();
    const std::string text = message.joined("\r\n");
    if (message.meaning == FailureMeaning::OperationFailed)
        showErrorReport(owner, text);
    else
        showWarning(owner, text);
}
