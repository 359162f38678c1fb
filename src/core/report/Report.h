// Composition of the plain-text report appended to the results text.
#pragma once

#include "core/analysis/Analysis.h"

#include <string>
#include <vector>

namespace korvessa {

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

// The text that a report adds to a results text whose end is described by
// existing: the separator when the text is not empty (preceded by a line end
// when it does not end with one), then every line of the report, each
// followed by CR LF. Numbers use decimalSeparator. A face appends it to its
// results text; the text itself need not be read, however long it is.
std::string ComposeReportAfter(ResultsTextEnd existing, const AnalysisResult& result,
                               const AnalysisOptions& options,
                               const std::vector<std::string>& notesLines,
                               const std::string& notesCaption, char decimalSeparator);
// The same text appended to out, for a caller that gathers many reports.
void AppendReportAfter(std::string& out, ResultsTextEnd existing, const AnalysisResult& result,
                       const AnalysisOptions& options, const std::vector<std::string>& notesLines,
                       const std::string& notesCaption, char decimalSeparator);

// How many bytes of the text that ComposeReportAfter gives come before the
// report's own first line: those of the separator (ASCII line ends and a
// rule), none when the text is empty.
std::size_t ReportSeparatorSize(ResultsTextEnd existing);

} // namespace korvessa
