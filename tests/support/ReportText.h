// A results text held as a string, as the tests and benchmarks keep it: the
// report that computing a case adds to it, composed as the faces compose it.
#pragma once

#include "core/report/Report.h"

#include <string>
#include <vector>

// What a report appended to text needs to know of it.
inline korvessa::ResultsTextEnd describeResultsText(const std::string& text) {
    return {text.empty(), !text.empty() && text.back() == '\n'};
}

// The text a report adds to existingText.
inline std::string ComposeReport(const std::string& existingText,
                                 const korvessa::AnalysisResult& result,
                                 const korvessa::AnalysisOptions& options,
                                 const std::vector<std::string>& notesLines,
                                 const std::string& notesCaption, char decimalSeparator) {
    return korvessa::ComposeReportAfter(describeResultsText(existingText), result, options,
                                        notesLines, notesCaption, decimalSeparator);
}

// Appends one complete report to resultsText.
inline void AppendReport(std::string& resultsText, const korvessa::AnalysisResult& result,
                         const korvessa::AnalysisOptions& options,
                         const std::vector<std::string>& notesLines,
                         const std::string& notesCaption, char decimalSeparator = '.') {
    resultsText +=
        ComposeReport(resultsText, result, options, notesLines, notesCaption, decimalSeparator);
}
