// Where the batch command writes its results: standard output, the file of
// -o (OutputFile.h) or, for tests, a text.
#pragma once

#include "core/common/Result.h"

#include <string>
#include <string_view>

class Output {
public:
    virtual ~Output() = default;

    // Appends data.
    virtual korvessa::Result<void> write(std::string_view data) = 0;
    // Completes the output once everything has been written.
    virtual korvessa::Result<void> finish() = 0;
};

// An open file descriptor (standard output), named `name` in messages.
class DescriptorOutput final : public Output {
public:
    DescriptorOutput(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}

    korvessa::Result<void> write(std::string_view data) override;
    korvessa::Result<void> finish() override { return {}; }

private:
    int m_fd;
    std::string m_name;
};

// A text in memory.
class TextOutput final : public Output {
public:
    korvessa::Result<void> write(std::string_view data) override {
        m_text.append(data);
        return {};
    }
    korvessa::Result<void> finish() override { return {}; }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Writes all of data to fd; a failure names the output as `name`.
korvessa::Result<void> writeAll(int fd, std::string_view data, const std::string& name);
