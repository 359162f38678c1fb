// The Windows form of SignalCleanup.h. Windows ends a console program on
// Ctrl+C, Ctrl+Break, the closing of its console window, logging off and
// shutting down through console control events, which a handler
// (SetConsoleCtrlHandler) receives on a thread of its own; of the C signals
// only SIGINT, SIGTERM and SIGABRT exist, raised by the program itself (abort
// raises SIGABRT). "Blocking" is therefore a lock that the handlers take too:
// a handler waits until a file has been created and registered, or removed
// and forgotten.
#include "batch/SignalCleanup.h"

#include "batch/WindowsSupport.h"

#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <windows.h>

namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGABRT};

// The registered file, and whether there is one.
wchar_t temporaryPath[32768];
volatile LONG temporaryPathSet = 0;

CRITICAL_SECTION& registrationLock() {
    struct Lock {
        Lock() { ::InitializeCriticalSection(&section); }
        CRITICAL_SECTION section;
    };
    static Lock lock;
    return lock.section;
}

// Removes the registered file. The lock stays taken: the program is ending,
// and no file is created after this one is gone. (The lock may be taken
// again by the same thread: a signal raised while it registers a file.)
void removeRegisteredFile() {
    ::EnterCriticalSection(&registrationLock());
    if (temporaryPathSet)
        ::DeleteFileW(temporaryPath);
    temporaryPathSet = 0;
}

extern "C" void removeTemporaryFileAndEnd(int signal) {
    removeRegisteredFile();
    // Ended as the signal would have ended it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(3);
}

// Ends the program as the system would have on the event, with the status it
// gives: STATUS_CONTROL_C_EXIT.
BOOL WINAPI removeTemporaryFileOnControl(DWORD) {
    removeRegisteredFile();
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
    return TRUE;
}

} // namespace

void removeTemporaryFileOnSignals() {
    registrationLock();
    for (const int signal : EndingSignals) {
        // A signal set to be ignored stays ignored.
        const auto previous = std::signal(signal, removeTemporaryFileAndEnd);
        if (previous == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
    // After the C runtime's own handler (installed with SIGINT's), so that
    // this one is called first.
    ::SetConsoleCtrlHandler(removeTemporaryFileOnControl, TRUE);
}

SignalsBlocked::SignalsBlocked() {
    ::EnterCriticalSection(&registrationLock());
}

SignalsBlocked::~SignalsBlocked() {
    ::LeaveCriticalSection(&registrationLock());
}

bool registerTemporaryFile(const char* path) {
    const std::wstring wide = widen(path);
    if (wide.size() >= sizeof temporaryPath / sizeof temporaryPath[0])
        return false;
    std::wmemcpy(temporaryPath, wide.c_str(), wide.size() + 1);
    temporaryPathSet = 1;
    return true;
}

void forgetTemporaryFile() {
    temporaryPathSet = 0;
}
