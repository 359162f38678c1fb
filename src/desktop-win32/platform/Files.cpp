#include "desktop-win32/platform/Files.h"

#include "win32/SystemError.h"

#include <shlobj.h>

using namespace korvessa;

namespace {

Failure lastError() {
    return Failure{systemErrorText(GetLastError()), FailureMeaning::OperationFailed};
}

std::wstring withoutTrailingBackslash(std::wstring path) {
    // Three characters are kept so that a drive root survives: "C:\" stays as it is, while
    // "C:\Apps\" becomes "C:\Apps".
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

std::wstring knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = path;
    // The buffer is to be freed whether or not the lookup succeeded; null is accepted. A failed
    // lookup gives an empty string, which liesIn and userDataFolder both test for.
    CoTaskMemFree(path);
    return withoutTrailingBackslash(folder);
}

// Whether path lies in folder (or is it), letters compared without case.
bool liesIn(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() < folder.size())
        return false;
    if (CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                             static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL)
        return false;
    // The match must end at a folder boundary. "C:\Program Files (x86)\App" begins with
    // "C:\Program Files", but a space follows instead of a backslash, so it does not lie in that
    // folder.
    return path.size() == folder.size() || path[folder.size()] == L'\\';
}

} // namespace

std::wstring executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut short, so the buffer doubles,
        // from 260 to 520 and so on, until there is room to spare.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// A file of our own, created and deleted again: GetTempFileNameW is no
// proof, since it may name a file that it could not create (Wine does).
bool folderIsWritable(const std::wstring& folder) {
    const std::wstring probe =
        folder + L"\\korvessa-" + std::to_wstring(GetCurrentProcessId()) + L".probe";
    const HANDLE file = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool isUnderProgramFiles(const std::wstring& folder) {
    const std::wstring path = withoutTrailingBackslash(folder);
    return liesIn(path, knownFolder(FOLDERID_ProgramFiles)) ||
           liesIn(path, knownFolder(FOLDERID_ProgramFilesX86));
}

std::wstring userDataFolder(const wchar_t* name) {
    const std::wstring base = knownFolder(FOLDERID_LocalAppData);
    if (base.empty())
        return {};
    const std::wstring folder = base + L"\\" + name;
    // Makes missing parent folders too. An existing folder is reported as an error code, so the
    // result is not used to decide anything.
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

bool fileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND;
    return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void deleteFileIfAny(const std::wstring& path) {
    DeleteFileW(path.c_str()); // fails, and does nothing, when there is none
}

Result<FileStart> readFileStart(const std::wstring& path, std::size_t most) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastError();
    FileStart start;
    LARGE_INTEGER size{};
    start.plain = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size);
    start.size = start.plain ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    char buffer[4096];
    while (start.plain && start.bytes.size() < most) {
        DWORD read = 0;
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, most - start.bytes.size()));
        if (!ReadFile(file, buffer, wanted, &read, nullptr)) {
            const Failure failure = lastError();
            CloseHandle(file);
            return failure;
        }
        if (read == 0)
            break;
        start.bytes.append(buffer, read);
    }
    CloseHandle(file);
    return start;
}

Result<void> writeWholeFile(const std::wstring& path, const std::string& bytes) {
    OutputFile file;
    if (Result<void> created = file.create(path); !created.ok())
        return created;
    return file.write(bytes);
}

// What is in path's place is refused as opening it for writing would refuse
// it (a folder, a read-only file): some ReplaceFileW (Wine's) would replace
// even a folder.
Result<void> replaceFile(const std::wstring& path, const std::string& bytes) {
    const HANDLE existing = CreateFileW(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        return lastError();
    if (existing != INVALID_HANDLE_VALUE)
        CloseHandle(existing);
    const std::wstring temporary = path + L".new-" + std::to_wstring(GetCurrentProcessId());
    Result<void> written = writeWholeFile(temporary, bytes);
    if (written.ok()) {
        const bool replaced = ReplaceFileW(path.c_str(), temporary.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
                              (GetLastError() == ERROR_FILE_NOT_FOUND &&
                               MoveFileExW(temporary.c_str(), path.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
        if (replaced)
            return {};
        written = lastError();
    }
    DeleteFileW(temporary.c_str());
    return written;
}

OutputFile::~OutputFile() {
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

Result<void> OutputFile::create(const std::wstring& path) {
    // CREATE_ALWAYS empties an existing file at once. While the handle is open, others may read
    // the file but not write to it.
    m_file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return lastError();
    return {};
}

Result<void> OutputFile::write(const std::string& piece) {
    std::size_t done = 0;
    while (done < piece.size()) {
        // WriteFile counts in a DWORD, so a long piece goes out in chunks of at most 1 MiB: 2.5
        // MiB takes three calls. The position moves by what was really written, and an empty piece
        // succeeds without a call.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(piece.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(m_file, piece.data() + done, chunk, &written, nullptr))
            return lastError();
        done += written;
    }
    return {};
}
