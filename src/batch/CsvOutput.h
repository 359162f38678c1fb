// The figures of each case as CSV, for further analysis: "." as decimal
// mark and as many digits as it takes to read each double back exactly.
#pragma once

#include "analysis/Analysis.h"

#include <string>

// The header row, CR LF at the end.
void appendCsvHeader(std::string& out);

// One case: its row number, options, scores, every percentage, the mean, the
// deviations and differences, the counts and the base rates (100 for a count
// of 0), CR LF at the end.
void appendCsvRow(std::string& out, int row, const AnalysisOptions& options,
                  const AnalysisResult& result);
