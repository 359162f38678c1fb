#include "batch/FileAccess.h"

#include "batch/WindowsSupport.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

// The system's handle of a descriptor; INVALID_HANDLE_VALUE with errno set
// to EBADF when there is none.
HANDLE handleOf(int fd) {
    const intptr_t handle = fd < 0 ? -1 : ::_get_osfhandle(fd);
    if (handle == -1 || handle == -2) {
        errno = EBADF;
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(handle);
}

// Reading and writing at an offset: the system takes the offset from the
// OVERLAPPED structure of a handle opened for synchronous use.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = static_cast<DWORD>(offset);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

DWORD chunk(std::size_t size) {
    return static_cast<DWORD>(size < 0x40000000 ? size : 0x40000000);
}

// The identity of an open file on a disk that is no folder.
std::optional<FileIdentity> identityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 |
                            information.nFileIndexLow};
}

} // namespace

int openForReading(const std::string& path) {
    const HANDLE file = ::CreateFileW(widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failWithSystemError();
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        ::CloseHandle(file);
    return fd;
}

bool describeOpenFile(int fd, OpenFileFacts& facts) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    facts = {};
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return true;
    LARGE_INTEGER size{};
    FILETIME written{};
    const __int64 position = ::_lseeki64(fd, 0, SEEK_CUR);
    if (!::GetFileSizeEx(handle, &size) || !::GetFileTime(handle, nullptr, nullptr, &written) ||
        position < 0)
        return true;
    facts.regular = true;
    facts.position = static_cast<std::uint64_t>(position);
    facts.size = static_cast<std::uint64_t>(size.QuadPart);
    facts.modified =
        static_cast<std::uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime;
    return true;
}

std::optional<FileIdentity> identityOfOpenFile(int fd) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return identityOfHandle(handle);
}

// Opened without asking to read or write it, so that any file the user can
// see is described; a symbolic link is followed.
std::optional<FileIdentity> identityOfFileAt(const std::string& path) {
    const HANDLE file = ::CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FileIdentity> identity = identityOfHandle(file);
    ::CloseHandle(file);
    return identity;
}

std::int64_t readNext(int fd, char* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(chunk(size)));
}

std::int64_t readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    OVERLAPPED overlapped = at(offset);
    DWORD got = 0;
    if (::ReadFile(handle, buffer, chunk(size), &got, &overlapped))
        return got;
    return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : failWithSystemError();
}

// Through the handle, so that a pipe no one reads any more is a broken pipe
// (the C runtime's write calls it an invalid argument).
std::int64_t writeNext(int fd, const char* data, std::size_t size) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    DWORD written = 0;
    if (::WriteFile(handle, data, chunk(size), &written, nullptr))
        return written;
    return failWithSystemError();
}

std::int64_t writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    OVERLAPPED overlapped = at(offset);
    DWORD written = 0;
    if (::WriteFile(handle, data, chunk(size), &written, &overlapped))
        return written;
    return failWithSystemError();
}

void closeFile(int fd) {
    ::_close(fd);
}

std::string temporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return ".";
    std::wstring path(folder, length);
    // Without the separator at its end, as messages show it.
    if (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return narrow(path);
}

int unnamedTemporaryFile() {
    static std::atomic<unsigned> counter{0};
    const std::wstring folder = widen(temporaryFolder());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = folder + L"\\korvessa-batch-input-" +
                                  std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(counter++) + L".tmp";
        // Removed by the system when the last handle is closed, also when
        // the program is ended from outside.
        const HANDLE handle = ::CreateFileW(
            name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return failWithSystemError();
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        if (fd < 0)
            ::CloseHandle(handle);
        return fd;
    }
    errno = EEXIST;
    return -1;
}
