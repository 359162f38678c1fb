// Helpers shared by the tests that compose reports: the report tests and the
// batch tests.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ReportText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The caption of the worksheet's notes label.
inline constexpr const char* NotesCaption = "User's Notes:";

// The lines of a text with CR LF line ends.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
    return lines;
}

// The decimal separator a test sets ("." until then).
struct ReportSettings {
    char m_separator = '.';
};

// Reports appended with the test's decimal separator.
class ReportFixture : public ::testing::Test {
protected:
    void AppendReport(std::string& resultsText, const korvessa::AnalysisResult& result,
                      const korvessa::AnalysisOptions& options,
                      const std::vector<std::string>& notesLines,
                      const std::string& notesCaption) const {
        ::AppendReport(resultsText, result, options, notesLines, notesCaption,
                       m_settings.m_separator);
    }

    ReportSettings m_settings;
};
