#include "batch/Input.h"

#include "batch/FileAccess.h"
#include "core/batch/ConsoleText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace korvessa;

Result<std::unique_ptr<FileInput>> FileInput::open(const std::string& path) {
    const int fd = openForReading(path);
    if (fd < 0)
        return Failure{"cannot read " + shownPath(path) + ": " + std::strerror(errno)};
    auto input = std::make_unique<FileInput>(fd, path);
    input->m_owned = true;
    return input;
}

FileInput::FileInput(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {
    OpenFileFacts facts;
    if (!describeOpenFile(fd, facts)) {
        m_openError = errno;
        return;
    }
    m_regular = facts.regular;
    m_start = facts.position;
    m_regularSize = facts.size > m_start ? facts.size - m_start : 0;
    m_modified = facts.modified;
}

FileInput::~FileInput() {
    if (m_copy >= 0)
        closeFile(m_copy);
    if (m_owned)
        closeFile(m_fd);
}

Failure FileInput::readFailure(int error) const {
    return {"cannot read " + shownPath(m_name) + ": " + std::strerror(error)};
}

Result<std::size_t> FileInput::read(char* buffer, std::size_t size) {
    if (m_openError != 0)
        return readFailure(m_openError);
    Result<std::size_t> got = std::size_t{0};
    if (m_regular)
        got = readRegular(buffer, size);
    else if (m_position < m_copied)
        got = readAgain(
            buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, m_copied - m_position)),
            m_copy, m_position);
    else
        got = readOnward(buffer, size);
    if (got.ok())
        m_position += got.value();
    return got;
}

// Reads the regular file up to the size it had when opened; at that end it
// must still be the file it was.
Result<std::size_t> FileInput::readRegular(char* buffer, std::size_t size) {
    const Failure changed{shownPath(m_name) + " changed while it was scored"};
    const std::uint64_t left = m_regularSize - m_position;
    if (left == 0)
        return unchangedSinceOpened() ? Result<std::size_t>(std::size_t{0}) : changed;
    const Result<std::size_t> got =
        readAgain(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)), m_fd,
                  m_start + m_position);
    if (got.ok() && got.value() == 0)
        return changed;
    return got;
}

bool FileInput::unchangedSinceOpened() const {
    OpenFileFacts now;
    return describeOpenFile(m_fd, now) && now.regular && now.size == m_start + m_regularSize &&
           now.modified == m_modified;
}

// Reads from a file that can be read at any place: the regular file, or the
// copy of what has been read before.
Result<std::size_t> FileInput::readAgain(char* buffer, std::size_t size, int fd,
                                         std::uint64_t offset) {
    const std::int64_t got = readAt(fd, buffer, size, offset);
    if (got < 0)
        return readFailure(errno);
    return static_cast<std::size_t>(got);
}

// Reads what has not been read before, and keeps a copy of it.
Result<std::size_t> FileInput::readOnward(char* buffer, std::size_t size) {
    if (m_ended)
        return std::size_t{0};
    const std::int64_t got = readNext(m_fd, buffer, size);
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

Result<void> FileInput::keepCopy(const char* data, std::size_t size) {
    if (m_copy < 0)
        m_copy = unnamedTemporaryFile();
    while (m_copy >= 0 && size > 0) {
        const std::int64_t written = writeAt(m_copy, data, size, m_copied);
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
