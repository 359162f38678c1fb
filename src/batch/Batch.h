// The batch command korvessa-batch: scores many cases from a CSV file with
// the same checks, analysis and report as the worksheet.
#pragma once

#include "batch/FileAccess.h"
#include "batch/Input.h"
#include "batch/Output.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Exit statuses.
inline constexpr int BatchSucceeded = 0;
// Some rows were rejected (and reported); the others were written.
inline constexpr int BatchRowsRejected = 1;
// Nothing was written: bad command line, input or header, or a failed read or
// write.
inline constexpr int BatchFailed = 2;

// What the command reads, writes and reports to, and what it knows of them.
struct BatchConsole {
    korvessa::InputSource& in; // standard input
    Output& out;               // standard output
    std::ostream& err;
    bool errIsTerminal = false;
    bool outIsTerminal = false;
    // The user's regional decimal separator, which the report uses unless
    // --decimal-separator gives another.
    char localeDecimalSeparator = '.';
    // The regular files that standard input and standard output are, if
    // they are: the results never go into the input's file.
    std::optional<FileIdentity> inFile = std::nullopt;
    std::optional<FileIdentity> outFile = std::nullopt;
};

// Runs the command with its arguments (without the program name). Reads the
// cases from the named file, or from standard input when there is none;
// writes the results to standard output, or to the file named by -o.
int runBatch(const std::vector<std::string>& args, const BatchConsole& console);
