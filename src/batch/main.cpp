// korvessa-batch: scores many cases from a CSV file (see --help).
#include "batch/Batch.h"
#include "batch/CommandLine.h"
#include "batch/Input.h"
#include "batch/Output.h"
#include "batch/SignalCleanup.h"
#include "batch/StandardStreams.h"

#include <clocale>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The decimal separator of the user's regional settings. Number formatting
// is then put back to the C locale, which the rest of the program expects.
char userDecimalSeparator() {
    std::setlocale(LC_ALL, "");
    const char separator = localeDecimalSeparator(std::localeconv()->decimal_point);
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

// A standard stream that was closed at start is read and written as one:
// no descriptor.
constexpr int NoDescriptor = -1;

} // namespace

int main(int argc, char** argv) {
    const ClosedStreams closed = prepareStandardStreams();
    removeTemporaryFileOnSignals();
    std::ios::sync_with_stdio(false);
    const int inFd = closed.in ? NoDescriptor : STDIN_FILENO;
    const int outFd = closed.out ? NoDescriptor : STDOUT_FILENO;
    FileInput in(inFd, "standard input");
    DescriptorOutput out(outFd, "standard output");
    const BatchConsole console{in,
                               out,
                               std::cerr,
                               isTerminal(STDERR_FILENO),
                               isTerminal(outFd),
                               userDecimalSeparator(),
                               identityOfOpenFile(inFd),
                               identityOfOpenFile(outFd)};
    const std::vector<std::string> args = commandArguments(argc, argv);
    return runBatch(args, console);
}
