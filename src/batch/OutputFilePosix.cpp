// The POSIX form of ReplacementFile's system calls (OutputFile.h): the
// temporary file is made by mkostemp and renamed into place.
#include "batch/OutputFile.h"

#include "batch/OutputFileSystem.h"
#include "batch/SignalCleanup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvessa;

namespace {

// The permissions a newly created file gets: read and write for whoever the
// user's file-creation mask allows.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file that an existing path names, with every link followed.
std::string followLinks(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Gives the new file the owner of the file it replaces, where that is allowed
// (for the superuser); otherwise the new file stays the user's own.
void keepOwner(int fd, const struct stat& replaced) {
    const bool ownerKept = ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0;
    static_cast<void>(ownerKept);
}

} // namespace

Result<void> ReplacementFile::open() {
    struct stat existing {};
    const bool exists = ::stat(m_path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return describe("cannot write", m_path, EISDIR);
    m_target = exists ? followLinks(m_path) : m_path;
    if (exists && !S_ISREG(existing.st_mode))
        return openInPlace();
    if (exists && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        return describe("cannot write", m_path, errno);
    const Result<void> created = createTemporaryFile();
    if (!created.ok())
        return created;
    if (exists)
        keepOwner(m_fd, existing);
    const mode_t mode = exists ? existing.st_mode & 07777 : newFileMode();
    if (::fchmod(m_fd, mode) != 0)
        return failed(errno);
    return {};
}

// The temporary file beside the target, registered for removal on a signal.
Result<void> ReplacementFile::createTemporaryFile() {
    std::string name = m_target + ".XXXXXX";
    const SignalsBlocked blocked;
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        return describe("cannot create a file beside", m_path, errno);
    m_tempPath = std::move(name);
    registerTemporaryFile(m_tempPath.c_str());
    return {};
}

Result<void> ReplacementFile::openInPlace() {
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0)
        return describe("cannot write", m_path, errno);
    m_inPlace = true;
    return {};
}

int syncToDisk(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

int closeWrittenFile(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

int moveIntoPlace(const std::string& temporary, const std::string& target) {
    return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}
