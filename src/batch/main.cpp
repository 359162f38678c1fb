// korvessa-batch: scores many cases from a CSV file (see --help).
#include "batch/Batch.h"
#include "batch/CommandLine.h"
#include "batch/Input.h"
#include "batch/Output.h"
#include "batch/SignalCleanup.h"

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

} // namespace

int main(int argc, char** argv) {
    removeTemporaryFileOnSignals();
    std::ios::sync_with_stdio(false);
    FileInput in(STDIN_FILENO, "standard input");
    DescriptorOutput out(STDOUT_FILENO, "standard output");
    const BatchConsole console{in,
                               out,
                               std::cerr,
                               ::isatty(STDERR_FILENO) == 1,
                               ::isatty(STDOUT_FILENO) == 1,
                               userDecimalSeparator()};
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runBatch(args, console);
}
