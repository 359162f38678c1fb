// The Windows form of ReplacementFile (OutputFile.h). The new content is
// written to a temporary file beside the target and put in its place by
// ReplaceFile, which keeps the target's attributes and access rights, or by
// MoveFileEx where there was no file before. Until it is complete the
// temporary file is marked for deletion on closing, so that the system
// removes it however the program ends. A file with the read-only
// attribute, or one the user may not write, is refused; a device (such as
// NUL) or a pipe is written into as it is.
#include "batch/OutputFile.h"

#include "batch/OutputFileSystem.h"
#include "batch/SignalCleanup.h"
#include "batch/WindowsSupport.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

using namespace korvessa;

namespace {

int lastErrno() {
    return errnoOfSystemError(::GetLastError());
}

// A descriptor for a handle, which then belongs to it; -1 when there is none.
int descriptorOf(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Whether the system deletes the file when its last handle is closed (also
// when the program is ended from outside).
bool deleteOnClosing(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition);
}

// Six letters and digits that differ from call to call and from process to
// process, as a temporary file's name takes them.
std::string uniqueSuffix() {
    static std::atomic<unsigned long long> calls{0};
    unsigned long long seed = ::GetTickCount64() * 0x9E3779B97F4A7C15ull ^
                              (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20) ^
                              calls++ * 0xBF58476D1CE4E5B9ull;
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        seed ^= seed >> 29;
        seed *= 0x94D049BB133111EBull;
        suffix += letters[(seed >> 40) % (sizeof letters - 1)];
    }
    return suffix;
}

// The path as a full one, so that it names the same file whatever happens to
// the current folder (Wine's ReplaceFile takes no relative names).
std::string fullPath(const std::string& path) {
    const std::wstring wide = widen(path);
    std::wstring full(32768, L'\0');
    const DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    return narrow(full);
}

// The file that an existing path names, with a symbolic link followed.
std::string followLink(const std::string& path, HANDLE file) {
    std::wstring target(32768, L'\0');
    const DWORD length =
        ::GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
    if (length == 0 || length >= target.size())
        return path;
    target.resize(length);
    // \\?\C:\folder\file as C:\folder\file; \\?\UNC\server\share as \\server\share.
    if (target.rfind(L"\\\\?\\UNC\\", 0) == 0)
        target = L"\\\\" + target.substr(8);
    else if (target.rfind(L"\\\\?\\", 0) == 0)
        target = target.substr(4);
    return narrow(target);
}

} // namespace

Result<void> ReplacementFile::open() {
    const HANDLE existing =
        ::CreateFileW(widen(m_path).c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const int error = lastErrno();
        if (error != ENOENT)
            return describe("cannot write", m_path, error);
        m_target = fullPath(m_path);
        return createTemporaryFile();
    }
    const DWORD type = ::GetFileType(existing);
    BY_HANDLE_FILE_INFORMATION information{};
    const bool described = ::GetFileInformationByHandle(existing, &information);
    const DWORD attributes = described ? information.dwFileAttributes : 0;
    m_target = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? followLink(m_path, existing)
                                                           : fullPath(m_path);
    ::CloseHandle(existing);
    if (type != FILE_TYPE_DISK)
        return openInPlace();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return describe("cannot write", m_path, EISDIR);
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return describe("cannot write", m_path, EACCES);
    // Refused as opening it for writing would be.
    const HANDLE writable = ::CreateFileW(widen(m_target).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
    if (writable == INVALID_HANDLE_VALUE)
        return describe("cannot write", m_path, lastErrno());
    ::CloseHandle(writable);
    return createTemporaryFile();
}

// The temporary file beside the target, registered for removal on a signal
// or a console event.
Result<void> ReplacementFile::createTemporaryFile() {
    const SignalsBlocked blocked;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = m_target + "." + uniqueSuffix();
        // Shared for deleting: a handler removes it while it is open.
        const HANDLE file = ::CreateFileW(widen(name).c_str(), GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS)
            continue;
        if (file == INVALID_HANDLE_VALUE)
            return describe("cannot create a file beside", m_path, lastErrno());
        deleteOnClosing(file, true);
        m_fd = descriptorOf(file);
        if (m_fd < 0) {
            ::DeleteFileW(widen(name).c_str());
            return describe("cannot create a file beside", m_path, EMFILE);
        }
        m_tempPath = std::move(name);
        registerTemporaryFile(m_tempPath.c_str());
        return {};
    }
    return describe("cannot create a file beside", m_path, EEXIST);
}

Result<void> ReplacementFile::keepTemporaryFile() {
    if (!deleteOnClosing(handleOf(m_fd), false))
        return describe("cannot write", m_path, lastErrno());
    return {};
}

Result<void> ReplacementFile::openInPlace() {
    const HANDLE file =
        ::CreateFileW(widen(m_target).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return describe("cannot write", m_path, lastErrno());
    m_fd = descriptorOf(file);
    if (m_fd < 0)
        return describe("cannot write", m_path, EMFILE);
    m_inPlace = true;
    return {};
}

int syncToDisk(int fd) {
    return ::FlushFileBuffers(handleOf(fd)) ? 0 : lastErrno();
}

int closeWrittenFile(int fd) {
    return ::_close(fd) == 0 ? 0 : errno;
}

// ReplaceFile keeps the replaced file's attributes and access rights; a
// target that is not there (any more) is simply moved into place.
int moveIntoPlace(const std::string& temporaryPath, const std::string& targetPath) {
    const std::wstring target = widen(targetPath);
    const std::wstring temporary = widen(temporaryPath);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    bool replaced = ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        replaced = ::MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        return lastErrno();
    // The attributes once more, for the implementations of ReplaceFile that
    // leave them behind (Wine's).
    if (attributes != INVALID_FILE_ATTRIBUTES && ::GetFileAttributesW(target.c_str()) != attributes)
        ::SetFileAttributesW(target.c_str(), attributes);
    return 0;
}

void removeFile(const std::string& path) {
    ::DeleteFileW(widen(path).c_str());
}
