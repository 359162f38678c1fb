// The input of the batch command: a file or standard input.
#pragma once

#include "batch/FileAccess.h"
#include "core/batch/InputSource.h"
#include "core/common/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// An open file. A regular file is read again where it is, each time to its
// end, however large the system says it is (the files of /proc say 0): one
// that is then cut short, grows or is written to is a failure when a reading
// reaches its end or runs out before it, so that every pass reads the bytes
// the first one checked (each reading after the first must give as many
// bytes and the same, and the file keep the size and the time of last
// writing it had when it was opened). Anything else (a pipe, a terminal) is
// copied as it is read into an unnamed temporary file, which the system
// removes when the program ends, however it ends. Read errors are failures,
// named after the file.
class FileInput final : public korvessa::InputSource {
public:
    // Opens the file at path.
    static korvessa::Result<std::unique_ptr<FileInput>> open(const std::string& path);
    // Reads fd (which stays open), named `name` in messages.
    FileInput(int fd, std::string name);
    ~FileInput() override;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    korvessa::Result<std::size_t> read(char* buffer, std::size_t size) override;
    korvessa::Result<void> rewind() override;
    std::optional<std::uint64_t> size() const override;
    // The regular file it reads, if it reads one (FileAccess.h).
    std::optional<FileIdentity> identity() const;

private:
    korvessa::Result<std::size_t> readRegular(char* buffer, std::size_t size);
    korvessa::Result<std::size_t> endOfRegular();
    bool unchangedSinceOpened() const;
    bool nothingBeyond(std::uint64_t length) const;
    korvessa::Failure changedWhileScored() const;
    korvessa::Result<std::size_t> readAgain(char* buffer, std::size_t size, int fd,
                                            std::uint64_t offset);
    korvessa::Result<std::size_t> readOnward(char* buffer, std::size_t size);
    korvessa::Result<void> keepCopy(const char* data, std::size_t size);
    korvessa::Failure readFailure(int error) const;

    int m_fd;
    bool m_owned = false;
    std::string m_name;
    int m_openError = 0;
    // A regular file: read where it is, from m_start on; what the system
    // said of it when it was opened, and once a reading has reached its end,
    // how long it is and the digest of its bytes. m_readingDigest is the
    // digest of what the reading now under way has read.
    bool m_regular = false;
    std::uint64_t m_start = 0;
    OpenFileFacts m_opened;
    bool m_lengthKnown = false;
    std::uint64_t m_length = 0;
    std::uint64_t m_digest = 0;
    std::uint64_t m_readingDigest = 0;
    // Anything else: the copy of what has been read, and whether the end
    // has been reached (a terminal is not asked again after it).
    int m_copy = -1;
    std::uint64_t m_copied = 0;
    bool m_ended = false;
    std::uint64_t m_position = 0;
};
