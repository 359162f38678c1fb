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
inline BatchOutcome RunOn(const std::vector<std::string>& args, const std::string& input = "",
                          char localeSeparator = '.') {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runBatch(args, in, out, err, localeSeparator);
    return {status, out.str(), err.str()};
}
