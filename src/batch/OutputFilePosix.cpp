// The POSIX form of ReplacementFile's system calls (OutputFile.h): the new
// file is made without a name (O_TMPFILE) in the target's folder, given a
// temporary name once complete and renamed into place; where the file
// system cannot make such a file, it is made by mkostemp instead.
#include "batch/OutputFile.h"

#include "batch/OutputFileSystem.h"
#include "batch/SignalCleanup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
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

// The folder a path lies in.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a link leads to, through a chain of links, when that file is
// not there: where it is to be created. A path that is no link is itself.
std::string danglingLinkTarget(const std::string& path) {
    constexpr int MostLinks = 40; // as the system follows them
    std::string at = path;
    for (int depth = 0; depth < MostLinks; ++depth) {
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return at;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return at;
        target.resize(static_cast<std::size_t>(length));
        at = target[0] == '/' ? target : folderOf(at) + "/" + target;
    }
    return at;
}

// A name for the complete file beside the target: six letters and digits.
std::string temporaryName(const std::string& target) {
    static std::random_device random;
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = target + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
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
    const bool missing = !exists && errno == ENOENT;
    if (exists && S_ISDIR(existing.st_mode))
        return describe("cannot write", m_path, EISDIR);
    m_target = exists ? followLinks(m_path) : missing ? danglingLinkTarget(m_path) : m_path;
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

// The new file in the target's folder: without a name, or else under a
// temporary name registered for removal on a signal. A file without a name
// needs /proc to be given one.
Result<void> ReplacementFile::createTemporaryFile() {
    if (::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(folderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return {};
    }
    std::string name = m_target + ".XXXXXX";
    const SignalsBlocked blocked;
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        return describe("cannot create a file beside", m_path, errno);
    m_tempPath = std::move(name);
    registerTemporaryFile(m_tempPath.c_str());
    return {};
}

// Links the file without a name into the target's folder under a temporary
// name, registered for removal on a signal until it takes the target's place.
Result<void> ReplacementFile::keepTemporaryFile() {
    if (!m_tempPath.empty())
        return {};
    const std::string unnamed = "/proc/self/fd/" + std::to_string(m_fd);
    const SignalsBlocked blocked;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(m_target);
        if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempPath = std::move(name);
            registerTemporaryFile(m_tempPath.c_str());
            return {};
        }
        if (errno != EEXIST)
            return describe("cannot write", m_path, errno);
    }
    return describe("cannot write", m_path, EEXIST);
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
