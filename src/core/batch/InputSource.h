// The input of a batch run: read from its start again as often as needed,
// so that the whole input can be checked before anything is scored. Each
// face reads its own kind of file; tests read a text.
#pragma once

#include "core/common/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvessa {

class InputSource {
public:
    virtual ~InputSource() = default;

    // Reads up to size bytes into buffer; 0 at the end of the input.
    virtual Result<std::size_t> read(char* buffer, std::size_t size) = 0;
    // Goes back to the start of the input.
    virtual Result<void> rewind() = 0;
    // The size of the input in bytes, when it is known.
    virtual std::optional<std::uint64_t> size() const = 0;
    // Whether a read gave nothing only because the input's next bytes have
    // not come yet: an input that comes piece by piece to a reader that
    // cannot wait for it. Once true it stays so, rewound or not.
    virtual bool waiting() const { return false; }
};

// Reads the input again from its start up to offset, where the next read
// then starts (for a reading that takes up where an earlier one stopped: the
// bytes before are read too, so that a file that checks each reading whole
// checks this one).
Result<void> rewindTo(InputSource& input, std::uint64_t offset);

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

} // namespace korvessa
