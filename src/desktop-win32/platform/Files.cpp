#include "desktop-win32/platform/Files.h"

#include "win32/SystemError.h"

#include <shlobj.h>

using namespace korvessa;

namespace {

Failure lastError() {
    return Failure{systemErrorText(GetLastError()), FailureMeaning::OperationFailed};
}

std::wstring withoutTrailingBackslash(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

std::wstring knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = path;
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
    return path.size() == folder.size() || path[folder.size()] == L'\\';
}

} // namespace

std::wstring executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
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
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

bool fileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void deleteFileIfAny(const std::wstring& path) {
    DeleteFileW(path.c_str()); // fails, and does nothing, when there is none
}

Result<std::string> readWholeFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastError();
    std::string bytes;
    char buffer[4096];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
            const Failure failure = lastError();
            CloseHandle(file);
            return failure;
        }
        if (read == 0)
            break;
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return bytes;
}

Result<void> writeWholeFile(const std::wstring& path, const std::string& bytes) {
    OutputFile file;
    if (Result<void> created = file.create(path); !created.ok())
        return created;
    return file.write(bytes);
}

OutputFile::~OutputFile() {
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

Result<void> OutputFile::create(const std::wstring& path) {
    m_file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return lastError();
    return {};
}

Result<void> OutputFile::write(const std::string& piece) {
    std::size_t done = 0;
    while (done < piece.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(piece.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(m_file, piece.data() + done, chunk, &written, nullptr))
            return lastError();
        done += written;
    }
    return {};
}
