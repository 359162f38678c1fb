// The input of the batch command: a file, standard input or, for tests, a
// text; read from its start again as often as needed, so that the whole
// input can be checked before anything is scored.
#pragma once

#include "core/common/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class InputSource {
public:
    virtual ~InputSource() = default;

    // Reads up to size bytes into buffer; 0 at the end of the input.
    virtual Result<std::size_t> read(char* buffer, std::size_t size) = 0;
    // Goes back to the start of the input.
    virtual Result<void> rewind() = 0;
    // The size of the input in bytes, when it is known.
    virtual std::optional<std::uint64_t> size() const = 0;
};

// A text in memory, handed out at most `piece` bytes at a time.
class TextInput final : public InputSource {
public:
    explicit TextInput(std::string_view text, std::size_t piece = SIZE_MAX)
        : m_text(text), m_piece(piece) {}

    Result<std::size_t> read(char* buffer, std::size_t size) override;
    Result<void> rewind() override;
    std::optional<std::uint64_t> size() const override { return m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_piece;
    std::size_t m_position = 0;
};

// An open file. A regular file is read again where it is, each time up to
// the size it had when it was opened: one that is then cut short, grows or
// is written to is a failure when a reading reaches its end or runs out
// before it, so that every pass reads the bytes the first one checked.
// Anything else (a pipe, a terminal) is copied as it is read into an unnamed
// temporary file, which the system removes when the program ends, however it
// ends. Read errors are failures, named after the file.
class FileInput final : public InputSource {
public:
    // Opens the file at path.
    static Result<std::unique_ptr<FileInput>> open(const std::string& path);
    // Reads fd (which stays open), named `name` in messages.
    FileInput(int fd, std::string name);
    ~FileInput() override;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    Result<std::size_t> read(char* buffer, std::size_t size) override;
    Result<void> rewind() override;
    std::optional<std::uint64_t> size() const override;

private:
    Result<std::size_t> readRegular(char* buffer, std::size_t size);
    bool unchangedSinceOpened() const;
    Result<std::size_t> readAgain(char* buffer, std::size_t size, int fd, std::uint64_t offset);
    Result<std::size_t> readOnward(char* buffer, std::size_t size);
    Result<void> keepCopy(const char* data, std::size_t size);
    Failure readFailure(int error) const;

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
