#include "batch/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isClosed(int fd) {
    return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

// The null device on fd, a standard stream that is closed: the lower ones are
// open, so the lowest free number is fd.
void openNullDevice(int fd) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
    }
}

} // namespace

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

ClosedStreams prepareStandardStreams() {
    ClosedStreams closed;
    bool* const streams[] = {&closed.in, &closed.out, &closed.err};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        *streams[fd] = isClosed(fd);
        if (*streams[fd])
            openNullDevice(fd);
    }
    return closed;
}

bool isTerminal(int fd) {
    return ::isatty(fd) == 1;
}
