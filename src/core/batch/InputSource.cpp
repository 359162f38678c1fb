#include "core/batch/InputSource.h"

#include <algorithm>
#include <cstring>

namespace korvessa {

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

} // namespace korvessa
