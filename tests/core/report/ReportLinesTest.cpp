// The fixed lines and format strings of the report, checked against the
// lengths the report's layout is built on (for a format string, the length
// of the string itself before its fields are filled in).
#include "core/report/ReportLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace korvessa;

namespace {

// Pairs a report text with the length it must have; the name just tells the failing line apart in
// the output.
struct FixedLine {
    const char* name;
    std::string_view text;
    std::size_t length;
};

// The lengths are written out as numbers, not derived from the texts, so a change to a text has to
// be repeated here deliberately. They include leading and trailing blanks, which are hard to see
// in the source and easily lost in an edit.
const FixedLine FixedLines[] = {
    {"ReportSeparatorRule", ReportSeparatorRule, 103},
    {"ReportPaperHeading", ReportPaperHeading, 66},
    {"ReportNotesEnd", ReportNotesEnd, 1},
    {"ReportInputsHeading", ReportInputsHeading, 8},
    {"ReportDeviationDefinition", ReportDeviationDefinition, 92},
    {"ReportPairwiseDefinition", ReportPairwiseDefinition, 97},
    {"ReportOutputsHeading", ReportOutputsHeading, 9},
    {"ReportScoreRule", ReportScoreRule, 91},
    {"ReportScoreHeader", ReportScoreHeader, 80},
    {"ReportScoreRows[0]", ReportScoreRows[0], 58},
    {"ReportScoreRows[1]", ReportScoreRows[1], 57},
    {"ReportScoreRows[2]", ReportScoreRows[2], 55},
    {"ReportScoreRows[3]", ReportScoreRows[3], 54},
    {"ReportScoreEndRule", ReportScoreEndRule, 90},
    {"ReportLowCountLine", ReportLowCountLine, 65},
    {"ReportLowRateHeading", ReportLowRateHeading, 98},
    {"ReportLowRateLine", ReportLowRateLine, 21},
    {"ReportLowRateNone", ReportLowRateNone, 18},
    {"ReportDeviationHeading", ReportDeviationHeading, 88},
    {"ReportDeviationHeadingEnd", ReportDeviationHeadingEnd, 52},
    {"ReportMeanLine", ReportMeanLine, 33},
    {"ReportDeviationRule", ReportDeviationRule, 92},
    {"ReportDeviationHeader", ReportDeviationHeader, 91},
    {"ReportDeviationRows[0]", ReportDeviationRows[0], 53},
    {"ReportDeviationRows[1]", ReportDeviationRows[1], 53},
    {"ReportDeviationRows[2]", ReportDeviationRows[2], 53},
    {"ReportDeviationRows[3]", ReportDeviationRows[3], 53},
    {"ReportDeviationCountLine", ReportDeviationCountLine, 76},
    {"ReportDeviationRateLine", ReportDeviationRateLine, 103},
    {"ReportDeviationRateNone", ReportDeviationRateNone, 101},
    {"ReportPairwiseHeading", ReportPairwiseHeading, 85},
    {"ReportPairwiseHeadingEnd", ReportPairwiseHeadingEnd, 49},
    {"ReportPairwiseRule", ReportPairwiseRule, 92},
    {"ReportPairwiseHeader", ReportPairwiseHeader, 90},
    {"ReportPairwiseRows[0]", ReportPairwiseRows[0], 46},
    {"ReportPairwiseRows[1]", ReportPairwiseRows[1], 45},
    {"ReportPairwiseRows[2]", ReportPairwiseRows[2], 45},
    {"ReportPairwiseRows[3]", ReportPairwiseRows[3], 45},
    {"ReportPairwiseRows[4]", ReportPairwiseRows[4], 45},
    {"ReportPairwiseRows[5]", ReportPairwiseRows[5], 45},
    {"ReportPairwiseEndRule", ReportPairwiseEndRule, 91},
    {"ReportPairwiseCountLine", ReportPairwiseCountLine, 81},
    {"ReportPairwiseRateLine", ReportPairwiseRateLine, 104},
    {"ReportPairwiseRateNone", ReportPairwiseRateNone, 102},
};

TEST(ReportLines, EveryFixedLineHasItsLength) {
    // EXPECT lets the loop go on, so one run lists each line that is off. The quotes around the
    // text make blanks at its ends visible.
    for (const FixedLine& line : FixedLines)
        EXPECT_EQ(line.text.size(), line.length) << line.name << ": \"" << line.text << "\"";
}

struct CriterionLengths {
    std::size_t lowScoreSentence;
    std::size_t populationLine;
};

TEST(ReportLines, CriterionTextsHaveTheirLengths) {
    const CriterionLengths lengths[7] = {{98, 43}, {101, 46}, {98, 43}, {98, 43},
                                         {97, 42}, {97, 42},  {97, 42}};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(ReportCriterionTexts[c].lowScoreSentence.size(), lengths[c].lowScoreSentence)
            << "criterion " << c;
        EXPECT_EQ(ReportCriterionTexts[c].populationLine.size(), lengths[c].populationLine)
            << "criterion " << c;
    }
}

TEST(ReportLines, CriterionTextsNameTheirPercentage) {
    // The position is the criterion's number, from 0 for 25% to 6 for 1%. Reordering
    // ReportCriterionTexts would pair a criterion with another one's wording, and this comparison
    // would show it.
    const char* percentages[7] = {"25%", "15.87%", "15%", "10%", "5%", "2%", "1%"};
    for (int c = 0; c < 7; ++c) {
        const std::string percent = percentages[c];
        EXPECT_EQ(ReportCriterionTexts[c].lowScoreSentence,
                  " An abnormally LOW score has been defined as a score exhibited by less than " +
                      percent + " of the population.");
        EXPECT_EQ(ReportCriterionTexts[c].populationLine,
                  " " + percent + " of the population, regardless of sign.");
    }
}

// Rules are one leading blank and then one repeated character.
struct Rule {
    const char* name;
    std::string_view text;
    char fill;
    // False for the separator between reports, which starts with its dash in the first column.
    bool leadingBlank;
};

TEST(ReportLines, RulesAreMadeOfOneCharacter) {
    const Rule rules[] = {
        {"ReportSeparatorRule", ReportSeparatorRule, '-', false},
        {"ReportScoreRule", ReportScoreRule, '_', true},
        {"ReportScoreEndRule", ReportScoreEndRule, '_', true},
        {"ReportDeviationRule", ReportDeviationRule, '_', true},
        {"ReportPairwiseRule", ReportPairwiseRule, '_', true},
        {"ReportPairwiseEndRule", ReportPairwiseEndRule, '_', true},
    };
    for (const Rule& rule : rules) {
        // Skips the leading blank, which would otherwise count as a foreign character.
        const std::size_t start = rule.leadingBlank ? 1 : 0;
        if (rule.leadingBlank) {
            EXPECT_EQ(rule.text.front(), ' ') << rule.name;
        }
        // npos means that nothing but the fill character follows. A rule of the wrong length would
        // pass here; the FixedLines table is what holds the lengths.
        EXPECT_EQ(rule.text.find_first_not_of(rule.fill, start), std::string_view::npos)
            << rule.name;
    }
}

// Writes the runs of blanks as counts, so a column that has moved can be read off directly. The
// parts add up to the lengths in FixedLines: for the score header 7 + 29 + 5 + 6 + 23 + 10 = 80.
TEST(ReportLines, HeadersHaveTheirBlanks) {
    EXPECT_EQ(ReportScoreHeader, "  Index" + std::string(29, ' ') + "Score" + std::string(6, ' ') +
                                     "% obtaining lower score" + std::string(10, ' '));
    // 7 + 28 + 9 + 12 + 28 + 7 = 91. Its first gap is one blank shorter than in the score header,
    // so "Deviation" starts one column before "Score" does.
    EXPECT_EQ(ReportDeviationHeader, "  Index" + std::string(28, ' ') + "Deviation" +
                                         std::string(12, ' ') + "% obtaining larger deviation" +
                                         std::string(7, ' '));
    // 12 + 23 + 10 + 9 + 29 + 7 = 90. "Difference" starts at column 35, the same as "Deviation" in
    // the header above.
    EXPECT_EQ(ReportPairwiseHeader, "  Index Pair" + std::string(23, ' ') + "Difference" +
                                        std::string(9, ' ') + "% obtaining larger difference" +
                                        std::string(7, ' '));
}

} // namespace
