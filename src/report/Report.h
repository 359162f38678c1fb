// Composition of the plain-text report appended to the results text.
#pragma once

#include "analysis/Analysis.h"

#include <string>
#include <vector>

// The report's line end.
inline constexpr const char* ReportLineEnd = "\r\n";
// Room for one report without notes, so that appending one needs a single
// allocation.
inline constexpr std::size_t TypicalReportSize = 4096;

// All that a report needs to know of the results text it is appended to.
struct ResultsTextEnd {
    bool empty;
    bool endsWithLineEnd;
};

// The text that AppendReport adds to a results text holding existingText:
// the separator when existingText is not empty (preceded by a line end when
// existingText does not end with one), then every line of the report, each
// followed by CR LF. Numbers use decimalSeparator.
std::string ComposeReport(const std::string& existingText, const AnalysisResult& result,
                          const AnalysisOptions& options,
                          const std::vector<std::string>& notesLines,
                          const std::string& notesCaption, char decimalSeparator);
// The same for a results text described by its end alone, so that a long
// text need not be read to append to it.
std::string ComposeReportAfter(ResultsTextEnd existing, const AnalysisResult& result,
                               const AnalysisOptions& options,
                               const std::vector<std::string>& notesLines,
                               const std::string& notesCaption, char decimalSeparator);

// Appends one complete report to resultsText (CR LF line ends), using the
// decimal separator of the regional settings in use.
void AppendReport(std::string& resultsText, const AnalysisResult& result,
                  const AnalysisOptions& options, const std::vector<std::string>& notesLines,
                  const std::string& notesCaption);
