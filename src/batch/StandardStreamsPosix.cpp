/*
 * Arguments pass through unconverted, and only the question about a terminal needs a system call.
 */
#include "batch/StandardStreams.h"

#include <unistd.h>

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void prepareStandardStreams() {}

bool isTerminal(int fd) {
    return ::isatty(fd) == 1;
}
