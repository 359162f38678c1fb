// The figures of each case as CSV, for further analysis: "." as decimal
// mark and as many digits as it takes to read each double back exactly.
// The columns the input carries through come right after the row number,
// unchanged.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/batch/CaseFigures.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvessa {

// The columns that follow the row number and the carried columns: the
// figures of the case (CaseFigures.h).
inline constexpr int CsvFigureColumns = CaseFigureCount;

// A field as it is, or in double quotes (with each quote doubled) when it
// holds the delimiter, a quote or a line break.
void appendCsvField(std::string& out, std::string_view field, char delimiter);

// The header row: row, the names of the carried columns, the figures; CR LF
// at the end.
void appendCsvHeader(std::string& out, char delimiter, const std::vector<std::string>& carried);

// One case: its row number, its carried cells, options, scores, every
// percentage, the mean, the deviations and differences, the counts and the
// base rates (100 for a count of 0), CR LF at the end.
void appendCsvRow(std::string& out, char delimiter, std::int64_t row,
                  const std::vector<std::string>& carried, const AnalysisOptions& options,
                  const AnalysisResult& result);

} // namespace korvessa
