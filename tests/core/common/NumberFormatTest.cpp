/*
 * Pins down how integers and extended-precision numbers become decimal text. Tables of written-out
 * cases feed parameterised tests of FormatFixed, FormatInt and RoundedDigits, and separate tests
 * take very large and non-finite values. The last group drives RoundedDigits with seeded random
 * values, decimal ties and values around powers of two. There expectSameDigits sets its 18 digits
 * against those that referenceDigits takes from the C library's text. Table values are held as
 * long double and pass through ToExtended before a call, while ToLongDouble brings an Extended
 * back for snprintf.
 */
#include "core/common/NumberFormat.h"

#include "support/ExtendedLongDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// A zero sign and exponent field with significand 1 is the smallest positive x87 extended value,
// 2^-16445.
const long double SmallestSubnormal = ToLongDouble(ExtendedFromBits({0, 1}));

// The value is a long double, so a literal without the L suffix is rounded to double first and
// keeps that error. That matters to the result: 2.675 as a double lies just below its decimal and
// gives 2.67 at two decimals, not 2.68.
struct FixedCase {
    const char* name;
    long double value;
    int width;
    int decimals;
    char separator;
    const char* expected;
};

// Expected texts worked out from each value's exact decimal expansion.
const FixedCase FixedCases[] = {
    // Halves go away from zero, where printf would go to even.
    {"HalfUpNoDecimals", 100.5L, 6, 0, '.', "   101"},
    {"HalfUpTwoDecimals", 0.125L, 0, 2, '.', "0.13"},
    {"HalfAwayNegative", -0.5L, 0, 0, '.', "-1"},
    {"TwoAndAHalf", 2.5L, 0, 0, '.', "3"},
    {"NegativeTwoAndAHalfPadded", -2.5L, 6, 0, '.', "    -3"},
    // A value that rounds to zero carries no sign.
    {"NegativeRoundsToZeroWide", -0.3L, 15, 0, '.', "              0"},
    {"NegativeRoundsToZeroTwoDecimals", -0.001L, 0, 2, '.', "0.00"},
    {"NegativeJustBelowHalfUnit", -0.00049999, 0, 3, '.', "0.000"},
    {"NegativeHalfUnitAsDouble", -0.0005, 0, 3, '.', "-0.001"},
    {"Zero", 0.0L, 0, 3, '.', "0.000"},
    {"NegativeZero", -0.0L, 0, 3, '.', "0.000"},
    {"NegativeZeroNoDecimals", -0.0L, 3, 0, '.', "  0"},
    // First 18 significant digits, then the decimals asked for.
    {"EighteenDigitsCarryToHalf", 0.12499999999999999999L, 0, 2, '.', "0.13"},
    {"EighteenDigitsCarryToHalfNoDecimals", 0.4999999999999999999L, 0, 0, '.', "1"},
    {"EighteenDigitsCarryAboveOne", 1.0049999999999999999L, 0, 2, '.', "1.01"},
    // Nines after the rounding digit that run past the first nine digits
    // worked out: the next ones decide.
    {"NinesIntoTheNextDigits", 0.1249999999993L, 0, 2, '.', "0.12"},
    {"NinesIntoTheNextDigitsAboveHalf", 0.1259999999993L, 0, 2, '.', "0.13"},
    {"DoubleBelowItsDecimal", 2.675, 0, 2, '.', "2.67"},
    {"DoubleBelowItsDecimalOneHundredth", 1.005, 0, 2, '.', "1.00"},
    {"DigitsBeyondEighteenAreZero", 0.1, 0, 20, '.', "0.10000000000000000600"},
    // Carries into a new digit.
    {"CarryIntoTens", 9.9996L, 0, 3, '.', "10.000"},
    {"NegativeCarryIntoTens", -9.5L, 0, 0, '.', "-10"},
    {"CarryIntoThousands", 999.5L, 4, 0, '.', "1000"},
    // Range-message figures.
    {"RangeMessageFraction", 44.5, 3, 3, '.', "44.500"},
    {"RangeMessageThousand", 1000, 3, 3, '.', "1000.000"},
    {"RangeMessageWholeScore", 151, 3, 3, '.', "151.000"},
    // Never cut, never grouped; the separator is the one given.
    {"WiderThanField", 123456.789, 3, 3, '.', "123456.789"},
    {"CommaSeparator", 1234.5678, 0, 2, ',', "1234,57"},
    {"CommaSeparatorPadded", -12.25L, 8, 1, ',', "   -12,3"},
    {"NoDecimalsNoSeparator", 42.4L, 5, 0, ',', "   42"},
    {"PercentStyle", 10.732L, 7, 3, '.', " 10.732"},
    // Far ends of the range.
    {"TinyPositive", 1e-30L, 0, 3, '.', "0.000"},
    {"TinyNegative", -1e-30L, 0, 3, '.', "0.000"},
    {"TinyShownWithEnoughDecimals", 1.5e-30L, 0, 30, '.', "0.000000000000000000000000000002"},
    {"SmallestSubnormal", SmallestSubnormal, 0, 2, '.', "0.00"},
    {"NegativeSmallestSubnormal", -SmallestSubnormal, 0, 2, '.', "0.00"},
};

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> {};

// The two rounding steps show in the expected texts: 0.12499999999999999999 becomes 0.125 at 18
// significant digits, and that half then goes up to 0.13, although the value itself is below
// 0.125.
TEST_P(FormatFixedTest, WritesExpectedText) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(ToExtended(c.value), c.width, c.decimals, c.separator), c.expected);
}

// The row's name becomes part of the test's name, so within a table names must be unique and made
// of characters GoogleTest accepts, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, FormatFixedTest, ::testing::ValuesIn(FixedCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FormatFixedLarge, HugeValueIsRoundedToEighteenDigitsThenPaddedWithZeros) {
    // 1e300L is not exactly 10^300; its first 18 digits round to 1 followed by zeros.
    EXPECT_EQ(FormatFixed(ToExtended(1e300L), 0, 0, '.'), "1" + std::string(300, '0'));
    EXPECT_EQ(FormatFixed(ToExtended(-1e300L), 0, 2, '.'), "-1" + std::string(300, '0') + ".00");
}

TEST(FormatFixedLarge, LargestLongDoubleKeepsEighteenDigits) {
    // Exponent field 0x7ffe with every significand bit set is the largest finite value; 0x7fff is
    // kept for infinities and NaNs.
    const std::string text = FormatFixed(ExtendedFromBits({0x7ffe, ~std::uint64_t{0}}), 0, 1, '.');
    // 1.18973149535723176502...e4932 rounded to 18 significant digits.
    EXPECT_EQ(text.substr(0, 18), "118973149535723177");
    // An exponent of 4932 means 4933 digits before the separator, and the separator and one
    // decimal add two.
    EXPECT_EQ(text.size(), 4933u + 2u);
    // From the nineteenth character on, the first that is not a zero must be the separator, so no
    // digit past the eighteenth leaks through.
    EXPECT_EQ(text.find_first_not_of('0', 18), text.size() - 2);
    EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

TEST(FormatFixedNonFinite, WritesInfinityAndNanLikePrintf) {
    // The width still pads here, while the three decimals have no effect.
    EXPECT_EQ(FormatFixed(ExtendedInfinity(), 5, 3, '.'), "  inf");
    EXPECT_EQ(FormatFixed(-ExtendedInfinity(), 0, 3, '.'), "-inf");
    EXPECT_EQ(FormatFixed(ToExtended(std::numeric_limits<long double>::quiet_NaN()), 0, 3, '.'),
              "nan");
}

struct IntCase {
    const char* name;
    int value;
    int width;
    const char* expected;
};

// The smallest int has no positive counterpart in int, so its row catches an implementation that
// simply negates the value.
const IntCase IntCases[] = {
    {"OneDigitPadded", 5, 2, " 5"}, {"TwoDigits", 12, 2, "12"},
    {"NeverCut", 123, 2, "123"},    {"Zero", 0, 2, " 0"},
    {"Negative", -3, 2, "-3"},      {"NegativeWide", -45, 5, "  -45"},
    {"NoWidth", 7, 0, "7"},         {"Smallest", std::numeric_limits<int>::min(), 2, "-2147483648"},
};

class FormatIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(FormatIntTest, WritesExpectedText) {
    const IntCase& c = GetParam();
    EXPECT_EQ(FormatInt(c.value, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatIntTest, ::testing::ValuesIn(IntCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The digits are read with a point after the first and scaled by ten to the exponent: "1005" with
// 2 is 1.005 x 10^2, or 100.5. Trailing zeros are dropped, so 999999.5 at six digits carries to
// "1" with 6. Zero has no digits and exponent 0.
struct DigitsCase {
    const char* name;
    long double value;
    int significant;
    bool negative;
    const char* digits;
    int exponent;
};

const DigitsCase DigitsCases[] = {
    {"ExactValue", 100.5L, 18, false, "1005", 2},
    {"DoubleTenthCutAtEighteen", 0.1, 18, false, "100000000000000006", -1},
    {"DoubleTwoPointSixSevenFive", 2.675, 18, false, "267499999999999982", 0},
    {"SixDigitsHalfAway", 0.1234565L, 6, false, "123457", -1},
    {"SixDigitsCarry", 999999.5L, 6, false, "1", 6},
    {"TrailingZerosDropped", 1.2999999L, 6, false, "13", 0},
    {"Negative", -0.00123L, 18, true, "123", -3},
    {"Zero", 0.0L, 18, false, "", 0},
};

class RoundedDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(RoundedDigitsTest, GivesDigitsAndExponent) {
    const DigitsCase& c = GetParam();
    const DecimalDigits d = RoundedDigits(ToExtended(c.value), c.significant);
    EXPECT_EQ(d.negative, c.negative);
    EXPECT_EQ(d.digits, c.digits);
    EXPECT_EQ(d.exponent, c.exponent);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundedDigitsTest, ::testing::ValuesIn(DigitsCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Reference digits: the whole exact expansion as the C library writes it,
// cut after 19 significant digits and rounded to 18 by hand.
DecimalDigits referenceDigits(long double value) {
    std::vector<char> text(700);
    // Taking the magnitude keeps a minus sign out of the text, so the leading digit is at index 0
    // and the point at index 1, as the slicing below expects.
    std::snprintf(text.data(), text.size(), "%.600Le", std::fabs(value));
    DecimalDigits number;
    number.negative = value < 0;
    const std::string written(text.data());
    const std::size_t e = written.find('e');
    // Drops the point: "1.005e+02" has its e at index 5 and gives "1" and "005", and atoi then
    // reads +02 as 2.
    std::string digits = written.substr(0, 1) + written.substr(2, e - 2);
    number.exponent = std::atoi(written.c_str() + e + 1);
    if (digits.back() != '0')
        ADD_FAILURE() << "expansion may be longer than 600 digits";
    // Halves go away from zero, so the nineteenth digit settles the rounding alone and later
    // digits can't change it.
    const bool up = digits[18] >= '5';
    digits.resize(18);
    if (up) {
        int i = 17;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        // All 18 digits were nines and are now zeros. The new leading 1 moves the point one place,
        // hence the higher exponent, and the surplus zeros go in the trimming below.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++number.exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    // For zero the search finds nothing and returns npos; adding 1 wraps it to 0, which leaves the
    // empty text RoundedDigits gives for zero.
    number.digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    return number;
}

// A failed ASSERT returns from this helper only, so a calling loop goes on to its next value.
void expectSameDigits(Extended value) {
    const DecimalDigits got = RoundedDigits(value, 18);
    const DecimalDigits want = referenceDigits(ToLongDouble(value));
    std::vector<char> shown(64);
    // Twenty-one significant digits are enough to tell any two x87 extended values apart, so a
    // failure names its exact input.
    std::snprintf(shown.data(), shown.size(), "%.21Lg", ToLongDouble(value));
    ASSERT_EQ(got.digits, want.digits) << shown.data();
    ASSERT_EQ(got.exponent, want.exponent) << shown.data();
    ASSERT_EQ(got.negative, want.negative) << shown.data();
}

TEST(RoundedDigitsAgainstExactExpansion, RandomExtendedValues) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> exponent(-200, 200);
    for (int i = 0; i < 10000; ++i) {
        // Setting the top bit gives a full 64-bit significand, from 2^63 up to 2^64 - 1; scaling
        // by the drawn exponent less 64 then puts the value in [2^(e-1), 2^e).
        const unsigned long long significand = random() | (1ull << 63);
        const long double value =
            std::ldexp(static_cast<long double>(significand), exponent(random) - 64);
        expectSameDigits(ToExtended(i % 2 == 0 ? value : -value));
    }
}

TEST(RoundedDigitsAgainstExactExpansion, RandomDoubles) {
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> score(-200.0, 200.0);
    for (int i = 0; i < 10000; ++i)
        expectSameDigits(score(random));
}

// Nineteen-digit whole numbers ending in 5 are exact ties for the first
// rounding; halving them keeps them exact and moves the tie into the fraction.
TEST(RoundedDigitsAgainstExactExpansion, ExactTiesAtTheNineteenthDigit) {
    std::mt19937_64 random(5);
    // The upper limit keeps whole * 10 + 5 at or below 18000000000000000005, under 2^64, so the
    // product doesn't wrap and fits a 64-bit significand exactly.
    std::uniform_int_distribution<unsigned long long> whole(100000000000000000ull,
                                                            1800000000000000000ull);
    for (int i = 0; i < 5000; ++i) {
        const long double tie = static_cast<long double>(whole(random) * 10 + 5);
        // Dividing by a power of two from 2^0 to 2^69 changes just the binary exponent, so no
        // rounding creeps in before the comparison.
        expectSameDigits(ToExtended(std::ldexp(tie, -(i % 70))));
    }
}

TEST(RoundedDigitsAgainstExactExpansion, EdgesOfTheBinaryRange) {
    // The spacing between neighbouring values halves just below a power of two, so each power is
    // checked along with both results of ExtendedNextMagnitude.
    for (int power = -70; power <= 70; ++power) {
        const Extended p = ExtendedScale(1, power);
        expectSameDigits(p);
        expectSameDigits(ExtendedNextMagnitude(p, false));
        expectSameDigits(ExtendedNextMagnitude(p, true));
    }
}

} // namespace
