// Removing the half-written output file when a signal ends the program: the
// file of -o is written under a temporary name, which must not outlive an
// interrupted run. SignalCleanupPosix.cpp is the POSIX implementation,
// SignalCleanupWindows.cpp the Windows one (see there).
#pragma once

#include <csignal>

// Installs handlers for the signals that end a program (hang-up, interrupt,
// quit, abort (which an uncaught exception raises too), broken pipe, alarm,
// termination, user signals, CPU and file size limits). Each removes the
// registered temporary file, then ends the program as the signal would have:
// killed by it (the shell shows 128 + its number), or, for the limits, whose
// signals would dump core, with exit status 128 + its number.
void removeTemporaryFileOnSignals();

// Blocks those signals for its lifetime, so that a file is created and
// registered, or removed and forgotten, as one step. May be nested.
class SignalsBlocked {
public:
    SignalsBlocked();
    ~SignalsBlocked();
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
};

// The file the handlers remove (one at a time); call with signals blocked.
// A path too long to keep is not registered and returns false.
bool registerTemporaryFile(const char* path);
void forgetTemporaryFile();
