// The command line of korvessa-batch.
#pragma once

#include "batch/Result.h"

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool csv = false;
    std::optional<char> decimalSeparator; // unset: the locale's
    std::optional<char> delimiter;        // unset: the one the header uses
    std::string outputPath;               // empty: standard output
    std::string inputPath;                // empty or "-": standard input
};

Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);

// The report's decimal separator from the decimal point of the user's locale:
// "." where that is not a single byte (a multi-byte one, such as the Arabic
// decimal separator, cannot stand in the report's place of one character).
char localeDecimalSeparator(const char* decimalPoint);

// The text of --help.
extern const char* const BatchUsage;
