// The input of the batch command: a file or standard input.
#pragma once

#include "core/batch/InputSource.h"
#include "core/common/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// An open file. A regular file is read again where it is, each time up to
// the size it had when it was opened: one that is then cut short, grows or
// is written to is a failure when a reading reaches its end or runs out
// before it, so that every pass reads the bytes the first one checked.
// Anything else (a pipe, a terminal) is copied as it is read into an unnamed
// temporary file, which the system removes when the program ends, however it
// ends. Read errors are failures, named after the file.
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

private:
    korvessa::Result<std::size_t> readRegular(char* buffer, std::size_t size);
    bool unchangedSinceOpened() const;
    korvessa::Result<std::size_t> readAgain(char* buffer, std::size_t size, int fd,
                                            std::uint64_t offset);
    korvessa::Result<std::size_t> readOnward(char* buffer, std::size_t size);
    korvessa::Result<void> keepCopy(const char* data, std::size_t size);
    korvessa::Failure readFailure(int error) const;

    int m_fd;
    bool m_owned = false;
    std::string m_name;
    int m_openError = 0;
    // A regular file: read where it is, from m_start on, m_regularSize bytes
    // as it was when opened (last written at m_modified).
    bool m_regular = false;
    std::uint64_t m_start = 0;
    std::uint64_t m_regularSize = 0;
    std::uint64_t m_modified = 0;
    // Anything else: the copy of what has been read, and whether the end
    // has been reached (a terminal is not asked again after it).
    int m_copy = -1;
    std::uint64_t m_copied = 0;
    bool m_ended = false;
    std::uint64_t m_position = 0;
};
