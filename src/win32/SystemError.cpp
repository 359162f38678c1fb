/*
 * Turns a Windows error code into one UTF-8 sentence, with a fixed text where the system has none.
 */
#include "win32/SystemError.h"

#include "win32/Utf16.h"

#include <windows.h>

namespace {

constexpr const char* UnknownErrorText = "Unknown error";

} // namespace

std::string systemErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length ? narrow(std::wstring_view(buffer, length)) : std::string();
    LocalFree(buffer);
    // System messages can end in a full stop and a line break; both go, so that the return adds
    // exactly one stop.
    while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' '))
        text.pop_back();
    if (text.empty())
        text = UnknownErrorText;
    return text + ".";
}
