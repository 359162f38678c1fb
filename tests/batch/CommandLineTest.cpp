// The command line of the batch command: options by their long and short
// names, with and without values.
#include "batch/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvessa;

namespace {

// Checks parseCommandLine from two sides. A table passes each flag spelling alone and, through
// pointers to members, looks at the flags of the parsed CommandLine; a single mixed command line
// then checks that flags, option values and the input path are told apart.
struct FlagCase {
    std::string arg;
    bool CommandLine::*setting;
};

TEST(CommandLine, EachFlagByEachOfItsNames) {
    const FlagCase cases[] = {
        {"--help", &CommandLine::help},       {"-h", &CommandLine::help},
        {"--version", &CommandLine::version}, {"--csv", &CommandLine::csv},
        {"--quiet", &CommandLine::quiet},     {"-q", &CommandLine::quiet},
    };
    const bool CommandLine::*settings[] = {&CommandLine::help, &CommandLine::version,
                                           &CommandLine::csv, &CommandLine::quiet};
    for (const FlagCase& c : cases) {
        const Result<CommandLine> parsed = parseCommandLine({c.arg});
        ASSERT_TRUE(parsed.ok()) << c.arg;
        // The right-hand comparison is the expected value: for -q it is true at quiet and false at
        // help, version and csv, so a flag that also sets another one fails.
        for (const bool CommandLine::*setting : settings)
            EXPECT_EQ(parsed.value().*setting, setting == c.setting) << c.arg;
    }
}

TEST(CommandLine, OptionsWithValuesAndTheInput) {
    // The input path stands between options, and 3 must go to --jobs rather than be taken for it.
    const Result<CommandLine> parsed = parseCommandLine(
        {"-q", "--jobs", "3", "cases.csv", "-o", "out.txt", "--delimiter", "tab", "--csv"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const CommandLine& line = parsed.value();
    EXPECT_TRUE(line.quiet);
    EXPECT_TRUE(line.csv);
    EXPECT_EQ(line.jobs, 3);
    EXPECT_EQ(line.delimiter, '\t');
    EXPECT_EQ(line.outputPath, "out.txt");
    EXPECT_EQ(line.inputPath, "cases.csv");
    EXPECT_FALSE(line.decimalSeparator);
}

} // namespace
