// The report's fixed-point formatter as first written (digits in strings),
// kept as the reference for the one the program uses.
#pragma once

#include "core/analysis/Analysis.h"

#include <cstdint>
#include <string>

namespace reference {

// Like printf's %W.Df: the exact decimal expansion rounded first to 18
// significant digits, then to the decimals asked for, halves away from zero;
// no minus sign on a value that rounds to zero.
std::string FormatFixed(korvessa::Extended value, int width, int decimals, char decimalSeparator);

// A --csv row (comma-separated, no carried columns) as first written: each
// field appended on its own after its delimiter, with std::to_chars's digits.
std::string CsvRow(std::int64_t row, const korvessa::AnalysisOptions& options,
                   const korvessa::AnalysisResult& result);

} // namespace reference
