// What ReplacementFile (OutputFile.h) asks of the system, defined in
// OutputFilePosix.cpp or OutputFileWindows.cpp. Each call that can fail
// returns 0, or the errno value that tells why.
#pragma once

#include "core/common/Result.h"

#include <string>

// "WHAT PATH: the reason", the message of a failure with the file.
korvessa::Failure describe(const std::string& what, const std::string& path, int error);

// Has the file's content reach the disk.
int syncToDisk(int fd);
// Closes a file written to; whether the last of its content was written.
int closeWrittenFile(int fd);
// Puts the complete temporary file in the place of target, keeping what the
// system keeps of the file it replaces.
int moveIntoPlace(const std::string& temporary, const std::string& target);
void removeFile(const std::string& path);
