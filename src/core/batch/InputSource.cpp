/*
 * Reaches an offset by rewinding and reading the bytes before it into a scratch buffer, and serves
 * in-memory text through the same read and rewind calls.
 */
#include "core/batch/InputSource.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvessa {

Result<void> rewindTo(InputSource& input, std::uint64_t offset) {
    const Result<void> rewound = input.rewind();
    if (!rewound.ok())
        return rewound;
    // At most 64 KiB: offset 100000 takes reads of up to 65536, then 34464 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(offset, 1 << 16)));
    while (offset > 0) {
        const Result<std::size_t> got =
            input.read(buffer.data(),
                       static_cast<std::size_t>(std::min<std::uint64_t>(offset, buffer.size())));
        if (!got.ok())
            return got.failure();
        // Without this stop, offset would no longer shrink and the loop would never end.
        if (got.value() == 0)
            return Failure{"the input ended before it did when it was checked"};
        offset -= got.value();
    }
    return {};
}

Result<std::size_t> TextInput::read(char* buffer, std::size_t size) {
    // m_position never passes the text's size, so the subtraction cannot wrap; at the end count is
    // 0.
    const std::size_t count = std::min({size, m_piece, m_text.size() - m_position});
    std::memcpy(buffer, m_text.data() + m_position, count);
    m_position += count;
    return count;
}

Result<void> TextInput::rewind() {
    m_position = 0;
    return {};
}

} // namespace korvessa
