/*
 * Covers what is needed to find, read back and write saved scores: the folder taken from a program
 * path, the reader of numbers, the six-digit number format and the limits on the file.
 * ReadSavedNumber works through one byte string by a position the caller keeps, so reads must be
 * made in order and end at the first failure. RestoreSavedScores shows reading and formatting
 * together: "099.50" comes back as "99.5".
 */
#include "core/input/SavedWorksheetFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

struct FolderCase {
    const char* name;
    const char* path;
    const char* expected;
};

// The first ".exe" in any case is found, then the last backslash before it, and the text up to
// that backslash is the folder. In C:\a.exe.d\prog.exe the first match lies in the folder name, so
// the backslash after the drive decides and "C:" remains. The result has no closing backslash and
// is empty when either mark is missing.
const FolderCase FolderCases[] = {
    {"UsualPath", R"(C:\Tools\Scores\prog.exe)", R"(C:\Tools\Scores)"},
    {"DriveRoot", R"(C:\prog.exe)", "C:"},
    {"FirstExeInFolderName", R"(C:\a.exe.d\prog.exe)", "C:"},
    {"UpperCaseExe", R"(D:\Apps\PROG.EXE)", R"(D:\Apps)"},
    {"MixedCaseExe", R"(D:\Apps\Prog.ExE)", R"(D:\Apps)"},
    {"NoExe", "/usr/bin/prog", ""},
    {"NoBackslashBeforeExe", "prog.exe", ""},
    {"ForwardSlashesOnly", "/opt/tools/prog.exe", ""},
    {"BackslashAtStart", R"(\prog.exe)", ""},
    {"DotExeCutShort", R"(C:\Tools\prog.ex)", ""},
    {"ExeWithoutDot", R"(C:\Tools\progexe)", ""},
    {"ExeFollowedByMore", R"(C:\Tools\prog.exec\x)", R"(C:\Tools)"},
    {"BackslashAfterExeIgnored", R"(C:\x\prog.exe\y\z)", R"(C:\x)"},
    {"Empty", "", ""},
};

class GetExeFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GetExeFolderTest, FindsFolder) {
    EXPECT_EQ(GetExeFolder(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetExeFolderTest, ::testing::ValuesIn(FolderCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct Read {
    bool ok;
    // Compared just for successful reads; failing rows carry 0 as a filler.
    double value;
};

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<Read> reads; // in order; reading stops after the first failure
};

// Blanks and control codes separate numbers, and the code 0x1a ends the data. Past the end a read
// succeeds with 0, so a short file gives zeros and no error. Unlike ParseField, a blank splits "1
// 00" into 1 and 0, and 45.011 gives the nearest double. ControlCodesSkipped passes its length
// because the string would otherwise stop at the \x00; the 9 takes in the literal's closing zero
// byte. Literals are split after a hex escape so that following digits do not join it.
const ReaderCase ReaderCases[] = {
    {"FourScoresAsSaved", "100 95 110 87     ", {{true, 100}, {true, 95}, {true, 110}, {true, 87}}},
    {"FewerNumbersReadAsZero", "100 95", {{true, 100}, {true, 95}, {true, 0}, {true, 0}}},
    {"EmptyFile", "", {{true, 0}, {true, 0}}},
    {"BlanksOnly", "        ", {{true, 0}}},
    {"TabsAndLineEnds",
     "\t100\r\n95\n\n110\t87",
     {{true, 100}, {true, 95}, {true, 110}, {true, 87}}},
    {"ControlCodesSkipped",
     std::string("\x01\x1f"
                 "100\x00"
                 "95",
                 9),
     {{true, 100}, {true, 95}}},
    {"PointAtEnd", "100. 099.50", {{true, 100}, {true, 99.5}}},
    {"BlankInsideSavedText", "1 00 95 110 87", {{true, 1}, {true, 0}, {true, 95}, {true, 110}}},
    {"PlusSign", "+100", {{true, 100}}},
    {"MinusSign", "-7.25", {{true, -7.25}}},
    {"Exponent", "1e2 1E-5 2.5e+1", {{true, 100}, {true, 0.00001}, {true, 25}}},
    {"LeadingPoint", ".5 -.5", {{true, 0.5}, {true, -0.5}}},
    {"NearestDouble", "45.011", {{true, 45.011}}},
    {"EndOfFileCode",
     "100\x1a"
     "95",
     {{true, 100}, {true, 0}, {true, 0}}},
    {"EndOfFileCodeBeforeFirst", "  \x1a 100", {{true, 0}}},
    {"Commas", "100,95,110,87", {{false, 0}}},
    {"LetterRun", "100 abc 90 80", {{true, 100}, {false, 0}}},
    {"LoneMinus", "-", {{false, 0}}},
    {"LonePlus", "+ 5", {{false, 0}}},
    {"LonePoint", ".", {{false, 0}}},
    {"SignAndPoint", "-.", {{false, 0}}},
    {"ExponentWithoutMantissa", "e5", {{false, 0}}},
    {"PointAndExponent", ".e5", {{false, 0}}},
    {"ExponentWithoutDigits", "1e", {{false, 0}}},
    {"ExponentSignWithoutDigits", "1e+", {{false, 0}}},
    {"TwoPoints", "1.2.3", {{false, 0}}},
    {"TwoSigns", "--5", {{false, 0}}},
    {"SignInside", "5-", {{false, 0}}},
    {"Hexadecimal", "0x10", {{false, 0}}},
    {"Infinity", "inf", {{false, 0}}},
    {"TooLarge", "1e400", {{false, 0}}},
    {"TooSmall", "1e-400", {{false, 0}}},
    {"HighCharacter",
     "1\xb5"
     "0",
     {{false, 0}}},
};

class ReadSavedNumberTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReadSavedNumberTest, ReadsInOrder) {
    const ReaderCase& c = GetParam();
    // Carried from read to read; each call moves it past what it consumed.
    std::size_t position = 0;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i + 1));
        const SavedNumber got = ReadSavedNumber(c.bytes, position);
        EXPECT_EQ(got.ok, c.reads[i].ok);
        // A failed read ends the row: its value is not looked at, and no row expects anything
        // after it.
        if (!got.ok)
            break;
        EXPECT_EQ(got.value, c.reads[i].value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSavedNumberTest, ::testing::ValuesIn(ReaderCases),
                         [](const auto& row) { return std::string(row.param.name); });

// In " 12 3.5 " the first number ends before index 3 and the second before index 7. The third read
// finds just the last blank, succeeds all the same and leaves the position at the size, 8.
TEST(ReadSavedNumber, AdvancesPastEachRunAndStaysAtTheEnd) {
    const std::string bytes = " 12 3.5 ";
    std::size_t position = 0;
    EXPECT_EQ(ReadSavedNumber(bytes, position).value, 12);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(ReadSavedNumber(bytes, position).value, 3.5);
    EXPECT_EQ(position, 7u);
    EXPECT_TRUE(ReadSavedNumber(bytes, position).ok);
    EXPECT_EQ(position, bytes.size());
}

struct GeneralCase {
    const char* name;
    double value;
    const char* expected;
};

// Six significant digits, trailing zeros dropped, the exponent without plus sign or padding.
// Rounding comes before the choice of form: 999999.5 rounds to 1000000, which needs seven digits,
// and becomes 1E6, while 0.00009999995 rounds up to 0.0001 and stays fixed. Negative zero loses
// its sign.
const GeneralCase GeneralCases[] = {
    {"Zero", 0, "0"},
    {"NegativeZero", -0.0, "0"},
    {"Whole", 100, "100"},
    {"TrailingZeroDropped", 99.50, "99.5"},
    {"RoundedToSixDigits", 123.4567, "123.457"},
    {"SmallestFixed", 0.0001, "0.0001"},
    {"SmallFixedWithDigits", 0.000123456789, "0.000123457"},
    {"BelowFixed", 0.00001, "1E-5"},
    {"BelowFixedWithDigits", 0.0000123456, "1.23456E-5"},
    {"LargestFixed", 999999, "999999"},
    {"CarryIntoScientific", 999999.5, "1E6"},
    {"CarryStaysFixed", 99999.96, "100000"},
    {"JustBelowFixed", 0.0000999999, "9.99999E-5"},
    {"SmallCarryIntoFixed", 0.00009999995, "0.0001"},
    {"Scientific", 1234567, "1.23457E6"},
    {"ScientificExact", 1e6, "1E6"},
    {"ScientificLarge", 1.5e300, "1.5E300"},
    {"ScientificTiny", 2.5e-300, "2.5E-300"},
    {"Negative", -12.5, "-12.5"},
    {"NegativeScientific", -0.00001, "-1E-5"},
    // Exact halves go away from zero (printf would go to even).
    {"HalfAwayFromZero", 100000.5, "100001"},
    {"NegativeHalfAwayFromZero", -100000.5, "-100001"},
    {"HalfAwayFromZeroScientific", 1234565, "1.23457E6"},
    // The double lies below 1.0000095, but its first 18 digits are 1.00000950000000000.
    {"HalfAfterEighteenDigits", 1.0000095, "1.00001"},
    // And 1.234565 lies far enough below for its 18 digits to stay below the half.
    {"BelowHalfAfterEighteenDigits", 1.234565, "1.23456"},
    {"TypedScore", 45.011, "45.011"},
    {"LessThanOne", 0.5, "0.5"},
    {"Subnormal", std::numeric_limits<double>::denorm_min(), "4.94066E-324"},
};

class FormatGeneral6Test : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneral6Test, WritesExpectedText) {
    EXPECT_EQ(FormatGeneral6(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatGeneral6Test, ::testing::ValuesIn(GeneralCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

// Which files a start reads at all: a plain file of at most 4096 bytes (the
// program writes eight short texts); the rest is reported.
TEST(SavedWorksheetFileProblem, OnlyAShortPlainFileIsRead) {
    // nullopt means the file may be read. The limit is inclusive: 4096 passes and 4097 is
    // reported.
    EXPECT_EQ(SavedWorksheetFileProblem(true, 0), std::nullopt);
    EXPECT_EQ(SavedWorksheetFileProblem(true, 4096), std::nullopt);
    EXPECT_EQ(SavedWorksheetFileProblem(true, 4097),
              std::optional<std::string>("The saved worksheet file is larger than 4096 bytes"));
    // The size of 0 would pass for a plain file, so the kind of file alone causes this report.
    EXPECT_EQ(SavedWorksheetFileProblem(false, 0),
              std::optional<std::string>("The saved worksheet file is not a plain file"));
}

// Scores come back as formatted text, so "1e2" returns as "100". At "abc" reading stops: 100 is
// kept, 90 and 80 are not reached, and invalid is set. The list can thus hold fewer than four
// entries, which a caller must allow for. An empty file is no error and gives four zeros.
TEST(RestoreSavedScores, FourNumbersOrTheOnesBeforeTheFirstError) {
    const RestoredScores saved = RestoreSavedScores("100 099.50 1e2 87     ");
    EXPECT_EQ(saved.scores, (std::vector<std::string>{"100", "99.5", "100", "87"}));
    EXPECT_FALSE(saved.invalid);
    const RestoredScores broken = RestoreSavedScores("100 abc 90 80");
    EXPECT_EQ(broken.scores, std::vector<std::string>{"100"});
    EXPECT_TRUE(broken.invalid);
    EXPECT_EQ(RestoreSavedScores("").scores, (std::vector<std::string>{"0", "0", "0", "0"}));
}
