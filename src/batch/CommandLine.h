// The command line of korvessa-batch.
#pragma once

#include "core/batch/Scoring.h"
#include "core/common/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool csv = false;
    bool quiet = false;                   // no progress line
    std::optional<char> decimalSeparator; // unset: the locale's
    std::optional<char> delimiter;        // unset: the one the header uses
    std::optional<int> jobs;              // unset: one per core available
    std::string outputPath;               // empty (or "-" given): standard output
    std::string inputPath;                // empty or "-": standard input
};

korvessa::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);

// The most jobs --jobs accepts.
inline constexpr int MaxJobs = 256;

// The check of a --decimal-separator (the core's, which every face with a
// decimal separator option shares).
using korvessa::decimalSeparatorOf;

// The report's decimal separator from the decimal point of the user's locale:
// "." where that is not one character decimalSeparatorOf accepts (a
// multi-byte one, such as the Arabic decimal separator, cannot stand in the
// report's place of one character).
char localeDecimalSeparator(const char* decimalPoint);

// The text of --help.
extern const char* const BatchUsage;
