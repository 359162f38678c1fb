// The fixed lines and format strings of the report, checked against the
// lengths the report's layout is built on (for a format string, the length
// of the string itself before its fields are filled in).
#include "report/ReportLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// step only labels a failure message. length counts the char units of text, which is what size()
// returns.
struct FixedLine {
    const char* step;
    std::string_view text;
    std::size_t length;
};

// The lengths are written as numbers, not derived from the texts, so an edit to a line fails here
// until its number is changed too. Elements of the row arrays are listed one by one: a row added
// to ReportScoreRows, for instance, goes unchecked until it gets an entry here.
const FixedLine FixedLines[] = {
    {"S4", ReportSeparatorRule, 103},
    {"T4", ReportPaperHeading, 66},
    {"N3", ReportNotesEnd, 1},
    {"I1", ReportInputsHeading, 8},
    {"I3", ReportDeviationDefinition, 92},
    {"I5", ReportPairwiseDefinition, 97},
    {"O1", ReportOutputsHeading, 9},
    {"O2", ReportScoreRule, 91},
    {"O3", ReportScoreHeader, 80},
    {"O6", ReportScoreRows[0], 58},
    {"O7", ReportScoreRows[1], 57},
    {"O8", ReportScoreRows[2], 55},
    {"O9", ReportScoreRows[3], 54},
    {"O10", ReportScoreEndRule, 90},
    {"O12", ReportLowCountLine, 65},
    {"O13", ReportLowRateHeading, 98},
    {"O14", ReportLowRateLine, 21},
    {"O14 count 0", ReportLowRateNone, 18},
    {"D2", ReportDeviationHeading, 88},
    {"D3", ReportDeviationHeadingEnd, 52},
    {"D5", ReportMeanLine, 33},
    {"D6", ReportDeviationRule, 92},
    {"D7", ReportDeviationHeader, 91},
    {"D10", ReportDeviationRows[0], 53},
    {"D11", ReportDeviationRows[1], 53},
    {"D12", ReportDeviationRows[2], 53},
    {"D13", ReportDeviationRows[3], 53},
    {"D16", ReportDeviationCountLine, 76},
    {"D17", ReportDeviationRateLine, 103},
    {"D17 count 0", ReportDeviationRateNone, 101},
    {"P2", ReportPairwiseHeading, 85},
    {"P3", ReportPairwiseHeadingEnd, 49},
    {"P4", ReportPairwiseRule, 92},
    {"P5", ReportPairwiseHeader, 90},
    {"P8", ReportPairwiseRows[0], 46},
    {"P9", ReportPairwiseRows[1], 45},
    {"P10", ReportPairwiseRows[2], 45},
    {"P12", ReportPairwiseRows[3], 45},
    {"P13", ReportPairwiseRows[4], 45},
    {"P15", ReportPairwiseRows[5], 45},
    {"P16", ReportPairwiseEndRule, 91},
    {"P18", ReportPairwiseCountLine, 81},
    {"P19", ReportPairwiseRateLine, 104},
    {"P19 count 0", ReportPairwiseRateNone, 102},
};

TEST(ReportLines, EveryFixedLineHasItsLength) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run names each line that is off.
    for (const FixedLine& line : FixedLines)
        EXPECT_EQ(line.text.size(), line.length) << line.step << ": \"" << line.text << "\"";
}

struct CriterionLengths {
    std::size_t lowScoreSentence;
    std::size_t populationLine;
};

TEST(ReportLines, CriterionTextsHaveTheirLengths) {
    // Indexed by criterion, in the order of ReportCriterionTexts. The texts differ only in their
    // percentage: "25%" has 3 characters and gives 98 and 43, "15.87%" has 6 and gives 101 and 46,
    // "5%" has 2 and gives 97 and 42.
    const CriterionLengths lengths[7] = {{98, 43}, {101, 46}, {98, 43}, {98, 43},
                                         {97, 42}, {97, 42},  {97, 42}};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(ReportCriterionTexts[c].lowScoreSentence.size(), lengths[c].lowScoreSentence)
            << "criterion " << c;
        EXPECT_EQ(ReportCriterionTexts[c].populationLine.size(), lengths[c].populationLine)
            << "criterion " << c;
    }
}

// Compares the full wording, which the lengths cannot do: criteria 0, 2 and 3 have equal lengths,
// so swapping their texts would show only here.
TEST(ReportLines, CriterionTextsNameTheirPercentage) {
    const char* percentages[7] = {"25%", "15.87%", "15%", "10%", "5%", "2%", "1%"};
    for (int c = 0; c < 7; ++c) {
        // A std::string, because the + below cannot join a literal to a const char*.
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
    const char* step;
    std::string_view text;
    char fill;
    // False only for S4, which starts with its fill character in the first column.
    bool leadingBlank;
};

TEST(ReportLines, RulesAreMadeOfOneCharacter) {
    const Rule rules[] = {
        {"S4", ReportSeparatorRule, '-', false}, {"O2", ReportScoreRule, '_', true},
        {"O10", ReportScoreEndRule, '_', true},  {"D6", ReportDeviationRule, '_', true},
        {"P4", ReportPairwiseRule, '_', true},   {"P16", ReportPairwiseEndRule, '_', true},
    };
    for (const Rule& rule : rules) {
        // Skips the blank, which would otherwise count as a character other than fill.
        const std::size_t start = rule.leadingBlank ? 1 : 0;
        if (rule.leadingBlank) {
            EXPECT_EQ(rule.text.front(), ' ') << rule.step;
        }
        // npos means that nothing but fill follows from start on. It is also the answer for an
        // empty remainder, so the number of characters is left to FixedLines.
        EXPECT_EQ(rule.text.find_first_not_of(rule.fill, start), std::string_view::npos)
            << rule.step;
    }
}

// Runs of blanks are written as counts, so that a column that moves can be read off the numbers.
// They add up to the lengths in FixedLines: for the score header 7 + 29 + 5 + 6 + 23 + 10 = 80.
TEST(ReportLines, HeadersHaveTheirBlanks) {
    EXPECT_EQ(ReportScoreHeader, "  Index" + std::string(29, ' ') + "Score" + std::string(6, ' ') +
                                     "% obtaining lower score" + std::string(10, ' '));
    EXPECT_EQ(ReportDeviationHeader, "  Index" + std::string(28, ' ') + "Deviation" +
                                         std::string(12, ' ') + "% obtaining larger deviation" +
                                         std::string(7, ' '));
    EXPECT_EQ(ReportPairwiseHeader, "  Index Pair" + std::string(23, ' ') + "Difference" +
                                        std::string(9, ' ') + "% obtaining larger difference" +
                                        std::string(7, ' '));
}

} // namespace
