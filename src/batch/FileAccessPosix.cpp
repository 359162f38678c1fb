#include "batch/FileAccess.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A descriptor may be in non-blocking mode (node sets its pipes so, and a
// shell may hand one on): when it is full, the write waits a little and is
// tried again (node's file system has no poll to wait with).
void waitUntilWritable() {
    constexpr std::chrono::milliseconds Pause{1};
    std::this_thread::sleep_for(Pause);
}

} // namespace

int openForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

bool describeOpenFile(int fd, OpenFileFacts& facts) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
#ifdef __EMSCRIPTEN__
        // Under node the runtime cannot describe the standard streams it was
        // handed (ENOENT): they are read as streams, which works for all.
        if (fd <= STDERR_FILENO) {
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
    return folder && folder[0] != '\0' ? folder : "/tmp";
}

int unnamedTemporaryFile() {
    const std::string folder = temporaryFolder();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without unnamed files: create one and remove its name.
    std::string name = folder + "/korvessa-batch-input.XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}
