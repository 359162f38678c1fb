// A test tool for the Windows program under Wine, which reads what
// xdotool cannot: the text of a message box, or of a control. Texts are
// printed in UTF-8 with LF line breaks.
//
//   window-text box CAPTION [BUTTON]   waits up to 10 s for a message box
//       with the caption given, prints its text and, when a button's
//       caption is given, presses that button
//   window-text control TITLE ID       prints the text of the control with
//       the id given in the visible window with the title given
//   window-text type TITLE ID TEXT     types TEXT into that control, one
//       character message each (letters that xdotool cannot type reliably
//       under Wine)
//   window-text firstline TITLE ID     prints the number of the first line
//       that the edit control with the id given shows
//   window-text rect TITLE ID          prints the control's place on the
//       screen: left top right bottom
//   window-text accessible TITLE ID    prints what a screen reader reads of
//       the control through the system's accessibility (oleacc), across
//       processes as a screen reader does: its name, then its description,
//       each on a line ("(none)" for one it finds none of)
//
// Exit status 1 when no such window, control or button appears.
#include "support/Win32TestWindow.h"
#include "win32/Utf16.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

// WM_GETTEXT itself: GetWindowText gives another process's edit control's
// first text, not its current one.
std::wstring currentTextOf(HWND window) {
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK,
                        5000, &copied);
    return buffer;
}

void print(const std::wstring& text) {
    std::string shown;
    for (char c : narrow(text))
        if (c != '\r')
            shown += c;
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct Search {
    std::wstring button;
    std::wstring text;
    HWND found = nullptr;
};

// A message box's text is the static control that is not its icon.
BOOL CALLBACK visitChild(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    const std::wstring text = currentTextOf(child);
    if (lstrcmpiW(className, L"Static") == 0 && !text.empty())
        search->text = text;
    if (lstrcmpiW(className, L"Button") == 0 && !search->button.empty()) {
        std::wstring plain;
        for (wchar_t c : text)
            if (c != L'&')
                plain += c;
        if (plain == search->button)
            search->found = child;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // LF stays LF.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const bool onControl =
        mode == L"control" || mode == L"firstline" || mode == L"rect" || mode == L"accessible";
    const bool known = mode == L"box" || mode == L"type" || onControl;
    if (!known || argc < 3 || (onControl && argc < 4) || (mode == L"type" && argc < 5)) {
        std::fputs("usage: window-text box CAPTION [BUTTON] | control TITLE ID | type TITLE ID "
                   "TEXT | firstline TITLE ID | rect TITLE ID | accessible TITLE ID\n",
                   stderr);
        return 2;
    }
    if (mode == L"type") {
        HWND window = FindWindowW(nullptr, argv[2]);
        HWND control = window ? GetDlgItem(window, _wtoi(argv[3])) : nullptr;
        if (!control) {
            std::fputs("no such window or control\n", stderr);
            return 1;
        }
        for (const wchar_t* c = argv[4]; *c; ++c)
            SendMessageW(control, WM_CHAR, static_cast<WPARAM>(*c), 1);
        return 0;
    }
    if (onControl) {
        HWND window = FindWindowW(nullptr, argv[2]);
        HWND control = window ? GetDlgItem(window, _wtoi(argv[3])) : nullptr;
        if (!control) {
            std::fputs("no such window or control\n", stderr);
            return 1;
        }
        if (mode == L"firstline") {
            std::printf("%d\n",
                        static_cast<int>(SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0)));
        } else if (mode == L"accessible") {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            print(accessibleName(control) + L"\n" + accessibleDescription(control));
            CoUninitialize();
        } else if (mode == L"rect") {
            RECT rect{};
            GetWindowRect(control, &rect);
            std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        } else {
            print(currentTextOf(control));
        }
        std::fflush(stdout);
        return 0;
    }
    HWND box = nullptr;
    for (int tries = 0; tries < 100 && !box; ++tries) {
        box = FindWindowW(L"#32770", argv[2]);
        if (box && !IsWindowVisible(box))
            box = nullptr;
        if (!box)
            Sleep(100);
    }
    if (!box) {
        std::fputs("no message box with that caption\n", stderr);
        return 1;
    }
    Search search;
    if (argc > 3)
        search.button = argv[3];
    EnumChildWindows(box, visitChild, reinterpret_cast<LPARAM>(&search));
    print(search.text);
    if (argc > 3) {
        if (!search.found) {
            std::fputs("no such button\n", stderr);
            return 1;
        }
        PostMessageW(search.found, BM_CLICK, 0, 0);
    }
    return 0;
}
