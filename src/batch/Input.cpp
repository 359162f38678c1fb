#include "batch/Input.h"

#include "batch/FileAccess.h"
#include "core/batch/ConsoleText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace korvessa;

namespace {

// A digest of bytes read in order, whatever pieces they come in (64-bit
// FNV-1a): two readings of a file that give the same digest gave the same
// bytes, but for a chance that no edit makes likely.
constexpr std::uint64_t DigestOfNothing = 14695981039346656037u;

std::uint64_t digestAfter(std::uint64_t digest, const char* data, std::size_t size) {
    constexpr std::uint64_t Prime = 1099511628211u;
    for (std::size_t i = 0; i < size; ++i)
        digest = (digest ^ static_cast<unsigned char>(data[i])) * Prime;
    return digest;
}

} // namespace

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
    m_opened = facts;
    m_readingDigest = DigestOfNothing;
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

// Reads the regular file to its end: the first reading to get there finds
// how long it is; later ones stop there.
Result<std::size_t> FileInput::readRegular(char* buffer, std::size_t size) {
    if (m_lengthKnown && m_position == m_length)
        return endOfRegular();
    const std::uint64_t left = m_lengthKnown ? m_length - m_position : UINT64_MAX;
    const Result<std::size_t> got =
        readAgain(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)), m_fd,
                  m_start + m_position);
    if (!got.ok())
        return got;
    if (got.value() > 0) {
        m_readingDigest = digestAfter(m_readingDigest, buffer, got.value());
        return got;
    }
    if (m_lengthKnown)
        return changedWhileScored();
    m_lengthKnown = true;
    m_length = m_position;
    m_digest = m_readingDigest;
    return unchangedSinceOpened() ? Result<std::size_t>(std::size_t{0}) : changedWhileScored();
}

// A reading after the first has come to where the first ended: it must have
// read what that one read, and the file must still end there.
Result<std::size_t> FileInput::endOfRegular() {
    if (m_readingDigest == m_digest && nothingBeyond(m_length) && unchangedSinceOpened())
        return std::size_t{0};
    return changedWhileScored();
}

Failure FileInput::changedWhileScored() const {
    return {shownPath(m_name) + " changed while it was scored"};
}

bool FileInput::unchangedSinceOpened() const {
    OpenFileFacts now;
    return describeOpenFile(m_fd, now) && now.regular && now.size == m_opened.size &&
           now.modified == m_opened.modified;
}

// Whether the file ends after length bytes (from where it was read).
bool FileInput::nothingBeyond(std::uint64_t length) const {
    char beyond = 0;
    return readAt(m_fd, &beyond, 1, m_start + length) == 0;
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
    // The end is remembered, so a terminal or pipe is not asked again after reporting it.
    if (m_ended)
        return std::size_t{0};
    const std::int64_t got = readNext(m_fd, buffer, size);
    if (got < 0)
        return readFailure(errno);
    if (got == 0) {
        m_ended = true;
        return std::size_t{0};
    }
    // The block is copied before it is handed out, since the source cannot supply it a second time
    // after a rewind.
    const Result<void> kept = keepCopy(buffer, static_cast<std::size_t>(got));
    if (!kept.ok())
        return kept.failure();
    return static_cast<std::size_t>(got);
}

Result<void> FileInput::keepCopy(const char* data, std::size_t size) {
    if (m_copy < 0)
        m_copy = unnamedTemporaryFile();
    // A write may take only part of the block, so each round moves on by what was written.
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
    m_readingDigest = DigestOfNothing;
    return {};
}

// A regular file's size as the system says it, until a reading has found how
// long it is; the size of 0 that the files of /proc say is not taken for one.
std::optional<std::uint64_t> FileInput::size() const {
    if (m_regular && m_lengthKnown)
        return m_length;
    if (m_regular && m_opened.size > m_start)
        return m_opened.size - m_start;
    if (m_ended)
        return m_copied;
    return std::nullopt;
}

std::optional<FileIdentity> FileInput::identity() const {
    return identityOfOpenFile(m_fd);
}
