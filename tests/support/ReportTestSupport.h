// Helpers shared by the tests that compose reports: the report tests and the
// batch tests.
#pragma once

#include "Metrics_Papers/ModuleStrings.h"
#include "analysis/Analysis.h"
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The caption of the worksheet's notes label.
inline constexpr const char* NotesCaption = "User's Notes:";

inline AnalysisOptions analysisOptions(int criterion, int differenceBasis) {
    AnalysisOptions options;
    options.criterion = criterion;
    options.differenceBasis = differenceBasis;
    return options;
}

// The lines of a text with CR LF line ends.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
    return lines;
}

// The module strings set as at start-up, and the recording dialogs installed
// (their decimal separator is the one the report uses).
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override { SetModuleStrings(); }

    FakeDialogs m_fake;
};
