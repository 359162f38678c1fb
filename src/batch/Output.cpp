#include "batch/Output.h"

#include "batch/ConsoleText.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

Result<void> writeAll(int fd, std::string_view data, const std::string& name) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written >= 0)
            data.remove_prefix(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            return Failure{"cannot write " + shownPath(name) + ": " + std::strerror(errno)};
    }
    return {};
}

Result<void> DescriptorOutput::write(std::string_view data) {
    return writeAll(m_fd, data, m_name);
}
