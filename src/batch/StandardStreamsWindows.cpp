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
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// A standard stream that the program was started without: no handle, or
// one the system does not know.
bool isClosed(int fd) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        handle == reinterpret_cast<HANDLE>(-2))
        return true;
    return ::GetFileType(handle) == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR;
}

// The null device on fd, a standard stream that is closed, unless the C
// runtime keeps its number for it anyway.
void openNullDevice(int fd) {
    if (::_get_osfhandle(fd) != -1)
        return;
    const int null = ::_open("NUL", _O_RDWR | _O_BINARY);
    if (null >= 0 && null != fd) {
        ::_dup2(null, fd);
        ::_close(null);
    }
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

ClosedStreams prepareStandardStreams() {
    ClosedStreams closed;
    bool* const streams[] = {&closed.in, &closed.out, &closed.err};
    for (int fd = 0; fd <= 2; ++fd) {
        *streams[fd] = isClosed(fd);
        if (*streams[fd])
            openNullDevice(fd);
    }
    ::_setmode(_fileno(stdin), _O_BINARY);
    ::_setmode(_fileno(stdout), _O_BINARY);
    ::_setmode(_fileno(stderr), _O_TEXT);
    if (!isConsole(handleOf(_fileno(stdout))) && !isConsole(handleOf(_fileno(stderr))))
        return closed;
    const UINT current = ::GetConsoleOutputCP();
    if (current == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8))
        return closed;
    codePageBefore = current;
    std::atexit(restoreCodePage);
    ::SetConsoleCtrlHandler(restoreCodePageOnControl, TRUE);
    return closed;
}

bool isTerminal(int fd) {
    return isConsole(handleOf(fd));
}
