#include "batch/FileAccess.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// A descriptor may be in non-blocking mode (node sets its pipes so, and a
// shell may hand one on): when it is full, the write waits a little and is
// tried again (node's file system has no poll to wait with).
void waitUntilWritable() {
    constexpr std::chrono::milliseconds Pause{1};
    std::this_thread::sleep_for(Pause);
}

std::optional<FileIdentity> identityOf(const struct stat& status) {
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

#ifdef __EMSCRIPTEN__
// The runtime cannot describe the standard streams it was handed: node can.
// part 0 is the device (as the runtime's stat gives it, 32 bits), 1 the inode;
// -1 for anything but a regular file.
// clang-format off
EM_JS(double, standardStreamFile, (int fd, int part), {
    try {
        const status = require('fs').fstatSync(fd);
        if (!status.isFile())
            return -1;
        return part == 0 ? status.dev >>> 0 : status.ino;
    } catch (e) {
        return -1;
    }
});
// clang-format on

// The runtime takes every file it opens for one it can read at any place: it
// reads a named pipe (or the /dev/fd/N of a process substitution) at a
// position, which node refuses (ESPIPE). Such a file is read as a stream.
EM_JS(void, readAsStream, (int fd), { FS.getStream(fd).seekable = false; });

std::optional<FileIdentity> identityOfStandardStream(int fd) {
    const double volume = standardStreamFile(fd, 0);
    const double file = standardStreamFile(fd, 1);
    if (volume < 0 || file < 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(volume), static_cast<std::uint64_t>(file)};
}
#endif

} // namespace

int openForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#ifdef __EMSCRIPTEN__
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode))
        readAsStream(fd);
#endif
    return fd;
}

bool describeOpenFile(int fd, OpenFileFacts& facts) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
#ifdef __EMSCRIPTEN__
        // Under node the runtime cannot describe the standard streams it was
        // handed (ENOENT): they are read as streams, which works for all.
        if (fd >= 0 && fd <= STDERR_FILENO) {
            facts = {};
            return true;
        }
#endif
        return false;
    }
    facts = {};
    if (!S_ISREG(status.st_mode))
        return true;
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    facts.regular = position >= 0;
    facts.position = facts.regular ? static_cast<std::uint64_t>(position) : 0;
    facts.size = static_cast<std::uint64_t>(status.st_size);
    facts.modified = static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
                     static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
    return true;
}

std::optional<FileIdentity> identityOfOpenFile(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) == 0)
        return identityOf(status);
#ifdef __EMSCRIPTEN__
    if (fd >= 0 && fd <= STDERR_FILENO)
        return identityOfStandardStream(fd);
#endif
    return std::nullopt;
}

std::optional<FileIdentity> identityOfFileAt(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::int64_t readNext(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

std::int64_t readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

std::int64_t writeNext(int fd, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t written = ::write(fd, data, size);
        if (written >= 0)
            return written;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            waitUntilWritable();
        else if (errno != EINTR)
            return written;
    }
}

std::int64_t writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
    for (;;) {
        const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (written >= 0 || errno != EINTR)
            return written;
    }
}

void closeFile(int fd) {
    ::close(fd);
}

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder && folder[0] != '\0' ? folder : "/tmp";
}

int unnamedTemporaryFile() {
    const std::string folder = temporaryFolder();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These three errors are how a kernel or file system without O_TMPFILE answers; any other,
    // such as a missing folder, goes to the caller.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without unnamed files: create one and remove its name.
    std::string name = folder + "/korvessa-batch-input.XXXXXX";
    // mkostemp overwrites the X's in place, so unlink gets the real name. The nameless file lives
    // until its descriptor is closed.
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}
