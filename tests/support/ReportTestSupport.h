// Helpers shared by the tests that compose reports: the report tests and the
// batch tests.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/common/RegionalSettings.h"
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

// Regional settings whose decimal separator a test sets ("." until then),
// installed for their lifetime.
class FakeRegionalSettings : public korvessa::RegionalSettings {
public:
    FakeRegionalSettings() = default;
    FakeRegionalSettings(const FakeRegionalSettings&) = delete;
    FakeRegionalSettings& operator=(const FakeRegionalSettings&) = delete;

    char decimalSeparator() const override { return m_separator; }

    char m_separator = '.';

private:
    korvessa::Installed<korvessa::RegionalSettings> m_installed{*this};
};

// The regional settings in use are the test's (their decimal separator is
// the one the report uses).
class ReportFixture : public ::testing::Test {
protected:
    FakeRegionalSettings m_settings;
};
