// The command under node (WebAssembly, emscripten with NODERAWFS): the
// arguments and streams as node hands them over.
#include "batch/StandardStreams.h"

#include <emscripten.h>
#include <string>
#include <sys/stat.h>

namespace {

// node opens the null device, for reading and writing, on each standard
// stream that was closed when it started, before the program can look. A
// stream that is that device opened so is taken for a closed one (where the
// system tells how a descriptor was opened: Linux's /proc); a shell's
// redirection to /dev/null opens it for reading or for writing only.
// clang-format off
EM_JS(int, closedWhenNodeStarted, (int fd), {
    try {
        const fs = require('fs');
        if (process.platform != 'linux')
            return 0;
        const stream = fs.fstatSync(fd);
        const nullDevice = fs.statSync('/dev/null');
        if (!stream.isCharacterDevice() || stream.rdev != nullDevice.rdev)
            return 0;
        const lines =
            fs.readFileSync('/proc/self/fdinfo/' + fd, 'latin1').split(String.fromCharCode(10));
        const flags = lines.find(function(line) { return line.startsWith('flags:'); });
        const readAndWrite = 2;
        return flags && (parseInt(flags.slice(6).trim(), 8) & 3) == readAndWrite ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

} // namespace

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// The runtime starts with a file-creation mask of its own (0777, which would
// leave new files with no permissions at all): the process's mask is node's.
ClosedStreams prepareStandardStreams() {
    const int mask = emscripten_run_script_int("process.umask()");
    ::umask(static_cast<mode_t>(mask & 0777));
    return {closedWhenNodeStarted(0) == 1, closedWhenNodeStarted(1) == 1,
            closedWhenNodeStarted(2) == 1};
}

// Asked of node: the runtime's own answer does not see the real descriptor.
bool isTerminal(int fd) {
    const std::string question = "require('tty').isatty(" + std::to_string(fd) + ") ? 1 : 0";
    return emscripten_run_script_int(question.c_str()) == 1;
}
