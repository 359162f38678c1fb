// The batch command korvessa-batch: scores many cases from a CSV file with
// the same checks, analysis and report as the worksheet.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses.
inline constexpr int BatchSucceeded = 0;
// Some rows were rejected (and reported); the others were written.
inline constexpr int BatchRowsRejected = 1;
// Nothing was written: bad command line, input or header, or a failed write.
inline constexpr int BatchFailed = 2;

// Runs the command with its arguments (without the program name). Reads the
// cases from the named file, or from in when there is none; writes the
// results to out, or to the file named by -o; writes messages to err.
// localeDecimalSeparator is the user's regional decimal separator, which the
// report uses unless --decimal-separator gives another.
int runBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, char localeDecimalSeparator = '.');
