#include "batch/StandardStreams.h"

#include "batch/WindowsSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

// The console's output code page before the program set UTF-8; 0 when the
// program did not change it.
UINT codePageBefore = 0;

void restoreCodePage() {
    if (codePageBefore != 0)
        ::SetConsoleOutputCP(codePageBefore);
}

// Ctrl+C, Ctrl+Break or closing the window: the code page is put back, and
// the next handler (in the end the system's, which ends the program) runs.
BOOL WINAPI restoreCodePageOnControl(DWORD) {
    restoreCodePage();
    return FALSE;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

} // namespace

std::vector<std::string> commandArguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i)
        args.push_back(narrow(wide[i]));
    ::LocalFree(wide);
    return args;
}

void prepareStandardStreams() {
    ::_setmode(_fileno(stdin), _O_BINARY);
    ::_setmode(_fileno(stdout), _O_BINARY);
    ::_setmode(_fileno(stderr), _O_TEXT);
    if (!isConsole(handleOf(_fileno(stdout))) && !isConsole(handleOf(_fileno(stderr))))
        return;
    const UINT current = ::GetConsoleOutputCP();
    if (current == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8))
        return;
    codePageBefore = current;
    std::atexit(restoreCodePage);
    ::SetConsoleCtrlHandler(restoreCodePageOnControl, TRUE);
}

bool isTerminal(int fd) {
    return isConsole(handleOf(fd));
}
