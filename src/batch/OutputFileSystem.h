// What ReplacementFile (OutputFile.h) asks of the system, defined in
// OutputFilePosix.cpp or OutputFileWindows.cpp. Each call that can fail
// returns 0, or the errno value that tells why.
#pragma once

#include <string>

// Has the file's content reach the disk.
int syncToDisk(int fd);
// Closes a file written to; whether the last of its content was written.
int closeWrittenFile(int fd);
// Puts the complete temporary file in the place of target, keeping what the
// system keeps of the file it replaces.
int moveIntoPlace(const std::string& temporary, const std::string& target);
void removeFile(const std::string& path);
