/*
 * Follows a typed score from keystroke to accepted value: a key is filtered, the text is cut to
 * the length limit, parsed digit by digit into a double, and the double is held against a range.
 * Each stage answers a refusal with a message that is compared as a whole, blanks and line breaks
 * included. The key filter and the length limit ask for attention, while the parser and the range
 * checks do not. Cases sit in tables whose row name becomes the test name. IntPower is tested on
 * its own at the end.
 */
#include "core/input/NumericInput.h"

#include "core/input/WorksheetFields.h"

#include "core/common/RegionalSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// The colon belongs to the name: the messages put the name between parentheses and blanks and add
// no punctuation of their own.
const std::string VcName = "Verbal Comprehension Index score:";
const std::string WmName = "Working Memory Index score:";

// The refused text goes in unchanged, so "12a" gives "(  Working Memory Index score:  12a  )".
// Empty text has a different layout and is not built here.
std::string rejectedTextMessage(const std::string& field, const std::string& text) {
    return "INPUT ERROR\n(  " + field + "  " + text + "  )\n\nEnter numeric data only.";
}

// ---------------------------------------------------------------- parser

struct ParseCase {
    // Becomes the last part of the test's name, so within the table it must be unique and hold
    // just letters, digits and underscores.
    const char* name;
    std::string text;
    bool accepted;
    double value; // checked bit for bit when accepted
};

// Values are the digit-by-digit doubles (value * 10 + d, then d / 10^j).
const ParseCase ParseCases[] = {
    {"Whole", "100", true, 100},
    {"BlankBetweenDigits", "1 00", true, 100},
    {"MinusBlankFive", "- 5", true, -5},
    {"MinusFirst", "-5", true, -5},
    {"LeadingZeros", "007", true, 7},
    {"TrailingPoint", "12.", true, 12},
    {"TwoDecimals", "99.95", true, 99.0 + 9.0 / 10 + 5.0 / 100},
    {"BlankInFraction", "99. 9 5", true, 99.0 + 9.0 / 10 + 5.0 / 100},
    {"TrailingBlanks", "131.29  ", true, 0x1.06947ae147ae1p+7},
    {"LonePoint", ".", true, 0},
    {"LoneMinus", "-", true, 0},
    {"MinusBlank", "- ", true, 0},
    {"MinusPoint", "-.", true, 0},
    {"BlanksOnly", "   ", true, 0},
    {"LeadingPointFraction", ".5", true, 0.5},
    {"SixDigitFraction", "0.123456", true, 0x1.f9acffa7eb6c0p-4},
    // Where the digit-by-digit double differs from the nearest double of the text.
    {"DiffersFromNearest45_011", "45.011", true, 0x1.6816872b020c4p+5},
    {"DiffersFromNearest45_12", "45.12", true, 0x1.68f5c28f5c290p+5},
    {"DiffersFromNearest0_123", "0.123", true, 0x1.f7ced916872b1p-4},
    {"DiffersFromNearest12_3456", "12.3456", true, 0x1.8b0f27bb2fec6p+3},
    {"DiffersFromNearest100_12", "100.12", true, 0x1.907ae147ae147p+6},
    // From the tenth place on the weight is the power of ten as a double.
    {"ThirteenDecimals", "1.2345678901234", true, 0x1.3c0ca428c58fbp+0},
    {"TenthPlaceOnly", "0.0000000001", true, 1e-10},
    {"TwentyFifthPlace", "0.0000000000000000000000001", true, 0x1.ef2d0f5da7dd8p-84},
    {"ManyNinesPassHundred", "99.99999999999999999999", true, 0x1.9000000000001p+6},
    // Rejections.
    {"BlankThenMinus", " -5", false, 0},
    {"MinusAfterDigit", "5-", false, 0},
    {"TwoMinusesTwoPoints", "--5..", false, 0},
    {"SecondPoint", "1.2.3", false, 0},
    {"Exponent", "1e2", false, 0},
    {"Letter", "12a", false, 0},
    {"Comma", "99,5", false, 0},
    {"Plus", "+5", false, 0},
    {"Tab", "1\t0", false, 0},
    {"HighCharacter", "1\xb5", false, 0},
};

class ParseFieldTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFieldTest, AcceptsOrRejectsWithMessage) {
    const ParseCase& c = GetParam();
    const Result<double> parsed = ParseField(c.text, WmName);
    // ASSERT ends the row on a mismatch, because value() below belongs to an accepted text and
    // failure() to a rejected one.
    ASSERT_EQ(parsed.ok(), c.accepted);
    if (c.accepted) {
        // Compared exactly on purpose: a tolerance would hide the last-bit differences that the
        // DiffersFromNearest rows are there to show.
        EXPECT_EQ(parsed.value(), c.value);
    } else {
        EXPECT_EQ(parsed.failure().meaning, FailureMeaning::InputRejected);
        EXPECT_FALSE(parsed.failure().asksForAttention);
        EXPECT_EQ(parsed.error(), rejectedTextMessage(WmName, c.text));
    }
}

// The lambda names each instance after its row, so a failure reads
// Cases/ParseFieldTest.AcceptsOrRejectsWithMessage/LonePoint instead of ending in a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, ParseFieldTest, ::testing::ValuesIn(ParseCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Keeps the parser from being replaced by strtod. For "0.123" the parser rounds 1/10, 2/100 and
// 3/1000 separately and rounds again as it adds them, while strtod rounds the whole text once; the
// two land on different doubles. The texts are those of the DiffersFromNearest rows.
TEST(ParseField, DigitByDigitIsNotTheNearestDouble) {
    for (const char* text : {"45.011", "45.12", "0.123", "12.3456", "100.12"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(ParseField(text, VcName).value(), std::strtod(text, nullptr));
    }
}

// Empty text is an error of its own, while a text of blanks alone is accepted as 0 (see
// BlanksOnly). The message also has a blank line before the field, which the one for rejected text
// lacks.
TEST(ParseField, EmptyTextNamesTheFieldInFiveLines) {
    const Result<double> parsed = ParseField("", VcName);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.failure().meaning, FailureMeaning::InputRejected);
    EXPECT_FALSE(parsed.failure().asksForAttention);
    EXPECT_EQ(parsed.error(), "INPUT ERROR\n\n(  Verbal Comprehension Index score:  )\n\n"
                              "Data have not been entered in this field.");
}

TEST(ParseField, RejectedTextMessageInFourLines) {
    const std::vector<std::string> lines = {"INPUT ERROR", "(  Working Memory Index score:  12a  )",
                                            "", "Enter numeric data only."};
    // Comparing the separate lines fixes where the message is split: element 1 holds both the name
    // and the text, element 2 is the blank line.
    EXPECT_EQ(ParseField("12a", WmName).failure().lines, lines);
    // A line break typed into the field stays within its line.
    EXPECT_EQ(ParseField("1\r\n2", WmName).failure().lines[1],
              "(  Working Memory Index score:  1\r\n2  )");
}

// ---------------------------------------------------------- range checks

enum class Check { Wide, Narrow };

struct RangeCase {
    const char* name;
    Check check;
    double value;
    const char* shown; // the figure in the message; nullptr when accepted
};

// Bounds are inclusive, and the figure has three decimals. 44.0625 is exact in binary, so its
// third decimal is a true half: 44.063 shows rounding away from zero, where half-to-even would
// give 44.062. A value that rounds to zero loses its minus sign, so -0.0004 shows as 0.000. 49
// passes the wide check and fails the narrow one.
const RangeCase RangeCases[] = {
    {"WideLowBound", Check::Wide, 45, nullptr},
    {"WideHighBound", Check::Wide, 155, nullptr},
    {"WideInside", Check::Wide, 100, nullptr},
    {"WideFortyNine", Check::Wide, 49, nullptr},
    {"WideJustBelow", Check::Wide, 44.999, "44.999"},
    {"WideJustAbove", Check::Wide, 155.001, "155.001"},
    {"WideHalf", Check::Wide, 44.5, "44.500"},
    {"WideThousand", Check::Wide, 1000, "1000.000"},
    {"WideZero", Check::Wide, 0, "0.000"},
    {"WideNegativeZero", Check::Wide, -0.0, "0.000"},
    {"WideNegative", Check::Wide, -5, "-5.000"},
    {"WideTinyNegative", Check::Wide, -0.0004, "0.000"},
    {"WideHalfThousandthAwayFromZero", Check::Wide, 44.0625, "44.063"},
    {"NarrowLowBound", Check::Narrow, 50, nullptr},
    {"NarrowHighBound", Check::Narrow, 150, nullptr},
    {"NarrowJustBelow", Check::Narrow, 49.99, "49.990"},
    {"NarrowJustAbove", Check::Narrow, 150.5, "150.500"},
    {"NarrowFortyNine", Check::Narrow, 49, "49.000"},
    {"NarrowOneFiftyOne", Check::Narrow, 151, "151.000"},
};

// The trailing blanks are part of the message, two here and one in the narrow sentence. An editor
// that trims or evens them out breaks the comparisons.
constexpr const char* WideSentence = "The valid range for this WISC-IV Index score is 45 to 155  ";
constexpr const char* NarrowSentence = "The valid range for this WISC-IV Index score is 50 to 150 ";

class RangeCheckTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeCheckTest, AcceptsOrShowsRangeMessage) {
    const RangeCase& c = GetParam();
    const bool wide = c.check == Check::Wide;
    const Result<void> result =
        wide ? CheckRangeWide(WmName, c.value) : CheckRangeNarrow(WmName, c.value);
    // The figure doubles as the expected outcome: a row with nullptr must be accepted, one with a
    // text must be refused.
    ASSERT_EQ(result.ok(), c.shown == nullptr);
    if (c.shown == nullptr)
        return;
    const std::string expected = "INPUT ERROR\n(  " + WmName + "  " + c.shown + "  )\n" +
                                 (wide ? WideSentence : NarrowSentence);
    EXPECT_EQ(result.failure().meaning, FailureMeaning::InputRejected);
    EXPECT_FALSE(result.failure().asksForAttention);
    EXPECT_EQ(result.error(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeCheckTest, ::testing::ValuesIn(RangeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Spells the message out in full instead of building it from the constants, so a mistake made in
// both the constants and the message would still show. 151 is refused here though it lies inside
// the wide range.
TEST(RangeCheck, WorkingMemory151ShowsThreeLines) {
    EXPECT_EQ(CheckRangeNarrow("Working Memory Index score:", 151).error(),
              "INPUT ERROR\n(  Working Memory Index score:  151.000  )\n"
              "The valid range for this WISC-IV Index score is 50 to 150 ");
}

TEST(RangeCheck, UsesTheUsersDecimalSeparator) {
    // Declared before useComma and therefore destroyed after it, so the settings last as long as
    // they are installed.
    FixedRegionalSettings commaSettings(',');
    Installed<RegionalSettings> useComma(commaSettings);
    EXPECT_EQ(CheckRangeWide(VcName, 44.5).error(),
              "INPUT ERROR\n(  " + VcName + "  44,500  )\n" + WideSentence);
}

// Joins two stages: the parser lets these texts through as 0, and the range check is what refuses
// them. The user therefore sees 0.000 in the message, not the characters typed.
TEST(RangeCheck, BlanksOnlyAndLoneMinusReachTheRangeMessageAsZero) {
    for (const char* text : {"   ", "-", "- ", "."}) {
        SCOPED_TRACE(std::string("text '") + text + "'");
        const Result<double> parsed = ParseField(text, VcName);
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(CheckRangeWide(VcName, parsed.value()).error(),
                  "INPUT ERROR\n(  " + VcName + "  0.000  )\n" + WideSentence);
    }
}

// The range each field's description states is the one its check accepts,
// bounds included, and the one its message gives.
TEST(RangeCheck, EachFieldDescribesTheRangeItsCheckAccepts) {
    for (const ScoreField& field : ScoreFields) {
        SCOPED_TRACE(field.caption);
        const std::string range = field.rangeText;
        // Takes the bounds from the description itself. In "45 to 155" the separator is found at
        // 2, so the low bound is the first two characters and the high bound starts at 2 + 4 = 6.
        const std::size_t to = range.find(" to ");
        ASSERT_NE(to, std::string::npos);
        const double low = std::stod(range.substr(0, to));
        const double high = std::stod(range.substr(to + 4));
        EXPECT_TRUE(field.checkRange(field.caption, low).ok());
        EXPECT_TRUE(field.checkRange(field.caption, high).ok());
        // nextafter gives the closest double beyond the bound, so a check with any slack fails
        // here. The second argument, 0.0 here and 1000.0 below, just sets the direction.
        EXPECT_FALSE(field.checkRange(field.caption, std::nextafter(low, 0.0)).ok());
        const Result<void> above = field.checkRange(field.caption, std::nextafter(high, 1000.0));
        ASSERT_FALSE(above.ok());
        // The blank after the range makes sure the upper number ends there; both range sentences
        // have at least one.
        EXPECT_NE(above.error().find("score is " + range + " "), std::string::npos);
    }
}

// ------------------------------------------------------------- key filter

bool isAcceptedKey(int code) {
    // ASCII codes: backspace, tab, carriage return, minus, point and the digits 0 to 9.
    return code == 8 || code == 9 || code == 13 || code == 45 || code == 46 ||
           (code >= 48 && code <= 57);
}

TEST(FilterNumericKey, EveryCharacterCode) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        // Where char is signed, codes from 128 up turn negative here. The expectation is therefore
        // taken from the int code and not from key.
        const char key = static_cast<char>(code);
        const Result<char> result = FilterNumericKey(key);
        ASSERT_EQ(result.ok(), isAcceptedKey(code));
        if (result.ok()) {
            EXPECT_EQ(result.value(), key);
        } else {
            // Same sentence as the parser's refusal, but this one asks for attention and names no
            // field.
            EXPECT_TRUE(result.failure().asksForAttention);
            EXPECT_EQ(result.failure().meaning, FailureMeaning::InputRejected);
            EXPECT_EQ(result.error(), "INPUT ERROR\n\nEnter numeric data only.");
        }
    }
}

// Ten digits, minus, point and three control codes make fifteen. The loop runs upwards, so the
// expected string must be in ascending code order.
TEST(FilterNumericKey, AcceptedSetIsExactlyFifteenCodes) {
    std::string accepted;
    for (int code = 0; code < 256; ++code)
        if (FilterNumericKey(static_cast<char>(code)).ok())
            accepted.push_back(static_cast<char>(code));
    EXPECT_EQ(accepted, "\b\t\r-.0123456789");
}

// These are the characters Ctrl+C, Ctrl+V and Ctrl+X produce. The filter refuses them like
// letters, so a caller that wants those shortcuts has to handle them before filtering.
TEST(FilterNumericKey, CutCopyPasteControlCodesRejected) {
    for (char code : {'\x03', '\x16', '\x18'}) {
        const Result<char> result = FilterNumericKey(code);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.failure().asksForAttention);
    }
}

// ------------------------------------------------------------ length limit

struct TruncateCase {
    const char* name;
    std::string text;
    std::string kept;
};

// The end of the text is dropped, wherever the extra character was typed: a 9 put after the 12 of
// "123456" makes "1293456", and the 6 goes. Blanks count towards the six and are not trimmed.
const TruncateCase TruncateCases[] = {
    {"SeventhCharacter", "1234567", "123456"},
    {"TypedIntoMiddle", "1293456", "129345"},
    {"LongPaste", "100.123456789", "100.12"},
    {"BlanksKept", "  1 2 3 4", "  1 2 "},
};

class TruncateInputTest : public ::testing::TestWithParam<TruncateCase> {};

// The cut text and the message come back together, because the input is shortened and kept, not
// refused.
TEST_P(TruncateInputTest, BeepsWarnsAndKeepsFirstSix) {
    const TruncatedInput cut = TruncateInput(GetParam().text);
    EXPECT_EQ(cut.text, GetParam().kept);
    EXPECT_TRUE(cut.message.asksForAttention);
    EXPECT_EQ(cut.message.meaning, FailureMeaning::InputRejected);
    EXPECT_EQ(cut.message.joined("\n"), "Maximum length of input is 6 characters.");
}

INSTANTIATE_TEST_SUITE_P(Cases, TruncateInputTest, ::testing::ValuesIn(TruncateCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The warning tested above spells out the 6, so constant and message have to change together.
TEST(TruncateInput, LimitIsSix) {
    EXPECT_EQ(MaxInputLength, 6);
}

// ---------------------------------------------------------------- IntPower

struct PowerCase {
    const char* name;
    int base;
    int exponent;
    int expected;
};

// An exponent of zero or less gives 1. Wrapping keeps the remainder modulo 2^32: 10^10 - 2 *
// 4294967296 = 1410065408. Overflow of a plain int multiplication is undefined in C++, so these
// rows need arithmetic that is defined to wrap. The lowest int is written as -2147483647 - 1
// because 2147483648 does not fit an int.
const PowerCase PowerCases[] = {
    {"ZeroExponent", 10, 0, 1},
    {"NegativeExponent", 10, -3, 1},
    {"TenToOne", 10, 1, 10},
    {"TenToFive", 10, 5, 100000},
    {"TenToNine", 10, 9, 1000000000},
    {"TwoToThirty", 2, 30, 1073741824},
    {"NegativeBaseOdd", -3, 3, -27},
    {"NegativeBaseEven", -3, 4, 81},
    // Beyond 32 bits: the low 32 bits as a signed number.
    {"TenToTenWraps", 10, 10, 1410065408},
    {"TwoToThirtyOneWraps", 2, 31, -2147483647 - 1},
    {"TwoToThirtyTwoWraps", 2, 32, 0},
};

class IntPowerTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(IntPowerTest, Computes) {
    EXPECT_EQ(IntPower(GetParam().base, GetParam().exponent), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntPowerTest, ::testing::ValuesIn(PowerCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
