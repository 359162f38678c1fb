#include "batch/Input.h"

#include "batch/ConsoleText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder for temporary files: $TMPDIR, or /tmp.
std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && folder[0] != '\0' ? folder : "/tmp";
}

// A new temporary file without a name, so that nothing is left behind.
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

} // namespace

Result<std::size_t> TextInput::read(char* buffer, std::size_t size) {
    const std::size_t count = std::min({size, m_piece, m_text.size() - m_position});
    std::memcpy(buffer, m_text.data() + m_position, count);
    m_position += count;
    return count;
}

Result<void> TextInput::rewind() {
    m_position = 0;
    return {};
}

Result<std::unique_ptr<FileInput>> FileInput::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{"cannot read " + shownPath(path) + ": " + std::strerror(errno)};
    auto input = std::make_unique<FileInput>(fd, path);
    input->m_owned = true;
    return input;
}

FileInput::FileInput(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        m_openError = errno;
        return;
    }
    if (!S_ISREG(status.st_mode))
        return;
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    m_regular = start >= 0;
    m_start = m_regular ? static_cast<std::uint64_t>(start) : 0;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    m_regularSize = fileSize > m_start ? fileSize - m_start : 0;
}

FileInput::~FileInput() {
    if (m_copy >= 0)
        ::close(m_copy);
    if (m_owned)
        ::close(m_fd);
}

Failure FileInput::readFailure(int error) const {
    return {"cannot read " + shownPath(m_name) + ": " + std::strerror(error)};
}

Result<std::size_t> FileInput::read(char* buffer, std::size_t size) {
    if (m_openError != 0)
        return readFailure(m_openError);
    Result<std::size_t> got = std::size_t{0};
    if (m_regular)
        got = readAgain(buffer, size, m_fd, m_start + m_position);
    else if (m_position < m_copied)
        got = readAgain(buffer, std::min<std::uint64_t>(size, m_copied - m_position), m_copy,
                        m_position);
    else
        got = readOnward(buffer, size);
    if (got.ok())
        m_position += got.value();
    return got;
}

// Reads from a file that can be read at any place: the regular file, or the
// copy of what has been read before.
Result<std::size_t> FileInput::readAgain(char* buffer, std::size_t size, int fd,
                                         std::uint64_t offset) {
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return readFailure(errno);
    }
}

// Reads what has not been read before, and keeps a copy of it.
Result<std::size_t> FileInput::readOnward(char* buffer, std::size_t size) {
    if (m_ended)
        return std::size_t{0};
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return readFailure(errno);
        if (got == 0) {
            m_ended = true;
            return std::size_t{0};
        }
        const Result<void> kept = keepCopy(buffer, static_cast<std::size_t>(got));
        if (!kept.ok())
            return kept.failure();
        return static_cast<std::size_t>(got);
    }
}

Result<void> FileInput::keepCopy(const char* data, std::size_t size) {
    if (m_copy < 0)
        m_copy = unnamedTemporaryFile();
    while (m_copy >= 0 && size > 0) {
        const ssize_t written = ::pwrite(m_copy, data, size, static_cast<off_t>(m_copied));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            break;
        data += written;
        size -= static_cast<std::size_t>(written);
        m_copied += static_cast<std::uint64_t>(written);
    }
    if (m_copy >= 0 && size == 0)
        return {};
    return Failure{"cannot keep a copy of " + shownPath(m_name) + " in " +
                   shownPath(temporaryFolder()) + ": " + std::strerror(errno)};
}

Result<void> FileInput::rewind() {
    m_position = 0;
    return {};
}

std::optional<std::uint64_t> FileInput::size() const {
    if (m_regular)
        return m_regularSize;
    if (m_ended)
        return m_copied;
    return std::nullopt;
}
