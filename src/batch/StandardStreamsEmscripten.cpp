// The command under node (WebAssembly, emscripten with NODERAWFS): the
// arguments and streams as node hands them over.
#include "batch/StandardStreams.h"

#include <emscripten.h>
#include <string>
#include <sys/stat.h>

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// The runtime starts with a file-creation mask of its own (0777, which would
// leave new files with no permissions at all): the process's mask is node's.
void prepareStandardStreams() {
    const int mask = emscripten_run_script_int("process.umask()");
    ::umask(static_cast<mode_t>(mask & 0777));
}

// Asked of node: the runtime's own answer does not see the real descriptor.
bool isTerminal(int fd) {
    const std::string question = "require('tty').isatty(" + std::to_string(fd) + ") ? 1 : 0";
    return emscripten_run_script_int(question.c_str()) == 1;
}
