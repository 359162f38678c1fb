// Files for the program: where it lives, where its user's data goes, and
// reading and writing whole files. Failures come back with the system's
// words for them.
#pragma once

#include "core/common/Result.h"

#include <windows.h>

#include <cstdint>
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

// Whether something other than a folder is at path: a file, or a device
// (whose attributes the system may not tell).
bool fileExists(const std::wstring& path);
void deleteFileIfAny(const std::wstring& path);

// The start of the file at path: whether it is a plain file (one on a disk,
// not a device such as NUL, a pipe or a console), its size, and, for a plain
// file only, its first `most` bytes.
struct FileStart {
    bool plain = false;
    std::uint64_t size = 0;
    std::string bytes;
};
korvessa::Result<FileStart> readFileStart(const std::wstring& path, std::size_t most);

korvessa::Result<void> writeWholeFile(const std::wstring& path, const std::string& bytes);
// Writes the bytes to a new file beside path and puts it in path's place
// once it is complete (ReplaceFileW, or MoveFileExW where there is no file
// yet), so that a failure leaves the old file whole. A folder or a file that
// may not be written in path's place is refused.
korvessa::Result<void> replaceFile(const std::wstring& path, const std::string& bytes);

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
