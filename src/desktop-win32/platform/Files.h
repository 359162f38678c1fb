// Files for the program: where it lives, where its user's data goes, and
// reading and writing whole files. Failures come back with the system's
// words for them.
#pragma once

#include "core/common/Result.h"

#include <windows.h>

#include <string>

// The running executable's full path.
std::wstring executablePath();
// Whether a file can be created in the folder (tried with a file that goes
// away again).
bool folderIsWritable(const std::wstring& folder);
// Whether the folder lies in the system's Program Files folder, where an
// installer puts programs.
bool isUnderProgramFiles(const std::wstring& folder);
// %LOCALAPPDATA%\<name>, made when missing; empty when there is none.
std::wstring userDataFolder(const wchar_t* name);

bool fileExists(const std::wstring& path);
void deleteFileIfAny(const std::wstring& path);
korvessa::Result<std::string> readWholeFile(const std::wstring& path);
korvessa::Result<void> writeWholeFile(const std::wstring& path, const std::string& bytes);

// A file created anew (replacing one of that name) and written piece by
// piece; each piece reaches the system before the next is written.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
    korvessa::Result<void> create(const std::wstring& path);
    korvessa::Result<void> write(const std::string& piece);

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
};
