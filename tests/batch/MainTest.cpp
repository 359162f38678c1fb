// The korvessa-batch program as a user runs it: arguments, standard input,
// standard output and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct CommandOutcome {
    int status;
    std::string out;
};

// Runs the command line through the shell with the C locale; returns the
// exit status and what it wrote to standard output.
CommandOutcome RunCommand(const std::string& arguments) {
    const std::string command =
        std::string("exec 2>/dev/null; LC_ALL=C '") + KORVESSA_BATCH_COMMAND + "' " + arguments;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe)
        return {-1, {}};
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Main, ScoresTheExampleCases) {
    const CommandOutcome run = RunCommand(std::string("'") + KORVESSA_EXAMPLE_CASES + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("\r\nKorvessa.EXE: Analysis of WISC-IV Index Scores\r\n", 0), 0u);
    EXPECT_NE(run.out.find(" Case's Index score mean = 98.00 \r\n"), std::string::npos);
}

TEST(Main, ReadsStandardInput) {
    const CommandOutcome run = RunCommand(std::string("--csv < '") + KORVESSA_EXAMPLE_CASES + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("row,criterion,basis,vc,pr,wm,ps,", 0), 0u);
    EXPECT_NE(run.out.find("\r\n2,4,1,100,95,110,87,"), std::string::npos);
}

TEST(Main, MissingFileExitsWithTwoAndWritesNothing) {
    const CommandOutcome run = RunCommand("/nonexistent/cases.csv");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

TEST(Main, RejectedRowExitsWithOne) {
    const CommandOutcome run = RunCommand("--csv <<'EOF'\nvc,pr,wm,ps\n100,100,12a,100\nEOF");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find("\r\n"), run.out.size() - 2) << "only the header";
}

} // namespace
