/*
 * Hands a text to a descriptor piece by piece until none is left, or stops at the first error with
 * a message naming the output.
 */
#include "batch/Output.h"

#include "batch/FileAccess.h"
#include "core/batch/ConsoleText.h"

#include <cerrno>
#include <cstring>

using namespace korvessa;

Result<void> writeAll(int fd, std::string_view data, const std::string& name) {
    while (!data.empty()) {
        const std::int64_t written = writeNext(fd, data.data(), data.size());
        if (written < 0)
            return Failure{"cannot write " + shownPath(name) + ": " + std::strerror(errno)};
        // One write may take only part: after 4096 of 10000 bytes, the next turn offers the
        // remaining 5904.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<void> DescriptorOutput::write(std::string_view data) {
    return writeAll(m_fd, data, m_name);
}
