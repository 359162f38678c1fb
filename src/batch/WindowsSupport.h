// What the Windows implementations of the batch command's system calls share:
// text between UTF-8 (the program's) and UTF-16 (the system's, from the
// Windows faces' own layer), and system error codes as errno values, so that
// messages read as they do elsewhere. Windows builds only.
#pragma once

#include "win32/Utf16.h"

// The errno value that stands for a system error code (GetLastError()).
int errnoOfSystemError(unsigned long error);
// Sets errno from GetLastError() and returns -1, for failing calls.
int failWithSystemError();
