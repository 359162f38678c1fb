#include "batch/SignalCleanup.h"

#include <climits>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGPIPE, SIGALRM,
                                 SIGTERM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// What a signal handler may read: a fixed buffer and a flag.
char temporaryPath[PATH_MAX];
volatile sig_atomic_t temporaryPathSet = 0;

// The signal mask before the outermost SignalsBlocked of the thread, and
// how many are in force.
thread_local sigset_t maskBeforeBlocking;
thread_local int blockedDepth = 0;

sigset_t endingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndingSignals)
        sigaddset(&set, signal);
    return set;
}

extern "C" void removeTemporaryFileAndEnd(int signal) {
    if (temporaryPathSet)
        ::unlink(temporaryPath);
    if (signal == SIGXCPU || signal == SIGXFSZ)
        ::_exit(128 + signal);
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace

void removeTemporaryFileOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporaryFileAndEnd;
    action.sa_mask = endingSignalSet();
    for (const int signal : EndingSignals) {
        struct sigaction previous {};
        // A signal the caller's parent set to be ignored stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

SignalsBlocked::SignalsBlocked() {
    const sigset_t set = endingSignalSet();
    if (blockedDepth++ == 0)
        ::pthread_sigmask(SIG_BLOCK, &set, &maskBeforeBlocking);
}

SignalsBlocked::~SignalsBlocked() {
    if (--blockedDepth == 0)
        ::pthread_sigmask(SIG_SETMASK, &maskBeforeBlocking, nullptr);
}

bool registerTemporaryFile(const char* path) {
    if (std::strlen(path) >= sizeof temporaryPath)
        return false;
    std::strcpy(temporaryPath, path);
    temporaryPathSet = 1;
    return true;
}

void forgetTemporaryFile() {
    temporaryPathSet = 0;
}
