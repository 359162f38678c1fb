// Compute's checks of the four score texts: in order, each parsed before its
// range is checked, the first failure naming its field.
#include "core/worksheet/Compute.h"

#include "core/input/NumericInput.h"
#include "core/layout/WorksheetLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

using namespace korvessa;

namespace {

// In the order of the score texts, so that a position stands for the same index in both arrays.
const std::array<std::string, IndexCount> FieldNames = {"VC:", "PR:", "WM:", "PS:"};

struct CheckCase {
    const char* name;
    std::array<std::string, IndexCount> texts;
    // Empty when all four texts should pass.
    std::optional<IndexId> failedField;
    std::string message; // of the failure
};

// The expected message comes from the parser itself, so the cases fix which check fails and for
// which field, not the wording.
std::string notNumeric(const std::string& field, const std::string& text) {
    return ParseField(text, field).error();
}
// The function passed in chooses the wide range of VC and PR or the narrow one of WM and PS. The
// '.' must match the separator handed to CheckScoreTexts.
std::string outOfRange(Result<void> (*check)(const std::string&, double, char),
                       const std::string& field, double value) {
    return check(field, value, '.').error();
}

TEST(CheckScoreTexts, StopsAtTheFirstFieldThatFails) {
    // The first case sits on the limits, 45 and 155 for the wide range and 50 and 150 for the
    // narrow one, so the limits themselves are accepted.
    const CheckCase cases[] = {
        {"all four in range", {"45", "155", "50", "150"}, std::nullopt, ""},
        {"a letter in VC before a letter in PS",
         {"1x", "100", "100", "y"},
         IndexId::VC,
         notNumeric("VC:", "1x")},
        {"PR out of range before WM's letter",
         {"100", "155.5", "z", "100"},
         IndexId::PR,
         outOfRange(CheckRangeWide, "PR:", 155.5)},
        // 152 is within VC and PR's range but not within WM and PS's.
        {"WM checked against its own range",
         {"152", "152", "152", "100"},
         IndexId::WM,
         outOfRange(CheckRangeNarrow, "WM:", 152)},
        {"PS empty", {"100", "100", "100", ""}, IndexId::PS, notNumeric("PS:", "")},
    };
    for (const CheckCase& c : cases) {
        const Result<IndexScores, FieldFailure> checked = CheckScoreTexts(c.texts, FieldNames, '.');
        // Fatal, so that past this point a failed check always has an expected field to
        // dereference.
        ASSERT_EQ(checked.ok(), !c.failedField) << c.name;
        if (checked.ok())
            continue;
        EXPECT_EQ(checked.failure().field, *c.failedField) << c.name;
        EXPECT_EQ(checked.failure().failure.joined("\n"), c.message) << c.name;
    }
}

TEST(CheckScoreTexts, GivesTheScoresAsTheParserReadsThem) {
    const Result<IndexScores, FieldFailure> checked =
        CheckScoreTexts({"45.12", "1 00", "-", "150"}, FieldNames, '.');
    // "-" reads as 0, which the range check of WM then rejects.
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.failure().field, IndexId::WM);

    const Result<IndexScores, FieldFailure> scores =
        CheckScoreTexts({"45.12", "1 00", "99.5", "150."}, FieldNames, '.');
    ASSERT_TRUE(scores.ok());
    // 45.12 has no exact binary value, so it is compared with what the parser gives. The other
    // three are exact and can be written as literals.
    EXPECT_EQ(scores.value()[0], ParseField("45.12", "VC:").value());
    EXPECT_EQ(scores.value()[1], 100);
    EXPECT_EQ(scores.value()[2], 99.5);
    EXPECT_EQ(scores.value()[3], 150);
}

TEST(SelectedOptions, AreTheItemsOfTheTwoGroups) {
    // The first argument is the criterion's item, the second the basis: 0 for pairwise
    // differences, 1 for deviations.
    const AnalysisOptions options = SelectedOptions(6, 0).value();
    EXPECT_EQ(options.criterion, Criterion(6));
    EXPECT_EQ(options.differenceBasis, DifferenceBasis::Pairwise);
    EXPECT_EQ(SelectedOptions(0, 1)->differenceBasis, DifferenceBasis::Deviation);
}

TEST(SelectedOptions, NoneForAnIndexNoItemHas) {
    // Each pair has one valid index and one just outside its group: criteria run from 0 to 6,
    // bases from 0 to 1. The first pair is spelled out so that the type of the braced ones can be
    // deduced.
    for (const auto& [criterion, basis] : {std::pair{-1, 0}, {7, 0}, {0, -1}, {0, 2}})
        EXPECT_FALSE(SelectedOptions(criterion, basis)) << criterion << " " << basis;
}

// The batch command's empty option cells take AnalysisOptions' defaults,
// which are what the worksheet's groups select at first.
TEST(SelectedOptions, OfTheDefaultItemsAreTheDefaultOptions) {
    const AnalysisOptions selected =
        SelectedOptions(CriterionDefault, DifferenceBasisDefault).value();
    EXPECT_EQ(selected.criterion, AnalysisOptions{}.criterion);
    EXPECT_EQ(selected.differenceBasis, AnalysisOptions{}.differenceBasis);
}

} // namespace
