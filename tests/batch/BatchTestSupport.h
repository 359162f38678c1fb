// Running the batch command in memory, for the batch tests.
#pragma once

#include "batch/Batch.h"

#include <sstream>
#include <string>
#include <vector>

struct BatchOutcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the command with args, input as its standard input and
// localeSeparator as the locale's decimal separator.
inline BatchOutcome runOn(const std::vector<std::string>& args, const std::string& input = "",
                          char localeSeparator = '.') {
    korvessa::TextInput in(input);
    TextOutput out;
    std::ostringstream err;
    BatchConsole console{in, out, err};
    console.localeDecimalSeparator = localeSeparator;
    const int status = runBatch(args, console);
    return {status, out.text(), err.str()};
}
