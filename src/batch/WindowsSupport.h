// What the Windows implementations of the batch command's system calls share:
// text between UTF-8 (the program's) and UTF-16 (the system's), and system
// error codes as errno values, so that messages read as they do elsewhere.
// Windows builds only.
#pragma once

#include <string>
#include <string_view>

// UTF-8 as UTF-16 and back; a byte that is not UTF-8, or a lone surrogate,
// becomes U+FFFD.
std::wstring wideText(std::string_view text);
std::string utf8Text(std::wstring_view text);

// The errno value that stands for a system error code (GetLastError()).
int errnoOfSystemError(unsigned long error);
// Sets errno from GetLastError() and returns -1, for failing calls.
int failWithSystemError();
