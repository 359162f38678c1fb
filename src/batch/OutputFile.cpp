// What ReplacementFile (OutputFile.h) does the same on every system: the
// order of the steps that put the new content in place or give it up. The
// system's own calls are in OutputFilePosix.cpp or OutputFileWindows.cpp
// (OutputFileSystem.h).
#include "batch/OutputFile.h"

#include "batch/OutputFileSystem.h"
#include "batch/SignalCleanup.h"
#include "core/batch/ConsoleText.h"

#include <cstring>

using namespace korvessa;

Failure describe(const std::string& what, const std::string& path, int error) {
    return {what + " " + shownPath(path) + ": " + std::strerror(error)};
}

ReplacementFile::~ReplacementFile() {
    discard();
}

Result<void> ReplacementFile::write(std::string_view data) {
    const Result<void> written = writeAll(m_fd, data, m_path);
    if (!written.ok())
        discard();
    return written;
}

Result<void> ReplacementFile::finish() {
    if (!m_inPlace) {
        if (const int error = syncToDisk(m_fd))
            return failed(error);
        const Result<void> kept = keepTemporaryFile();
        if (!kept.ok()) {
            discard();
            return kept;
        }
    }
    const int fd = m_fd;
    m_fd = -1;
    if (const int error = closeWrittenFile(fd))
        return failed(error);
    if (m_inPlace)
        return {};
    const SignalsBlocked blocked;
    if (const int error = moveIntoPlace(m_tempPath, m_target))
        return failed(error);
    forgetTemporaryFile();
    m_tempPath.clear();
    return {};
}

// Gives up the new content: path keeps what it held.
Result<void> ReplacementFile::failed(int error) {
    discard();
    return describe("cannot write", m_path, error);
}

void ReplacementFile::discard() {
    if (m_fd >= 0)
        closeWrittenFile(m_fd);
    m_fd = -1;
    if (m_tempPath.empty())
        return;
    const SignalsBlocked blocked;
    removeFile(m_tempPath);
    forgetTemporaryFile();
    m_tempPath.clear();
}
