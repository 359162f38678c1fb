// The korvessa-batch program as a user runs it: arguments, standard input,
// standard output and the exit status.
#include "InterruptedRun.h"
#include "TemporaryFolder.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct CommandOutcome {
    int status;
    std::string out;
};

// The command's name for the shell.
const std::string Command = std::string("'") + KORVESSA_BATCH_COMMAND + "'";

// Runs a shell command line with the C locale; returns the exit status and
// what it wrote to standard output.
CommandOutcome runShell(const std::string& line) {
    const std::string command = "exec 2>/dev/null; export LC_ALL=C; " + line;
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

// Runs the command with the arguments (as the shell reads them).
CommandOutcome runCommand(const std::string& arguments) {
    return runShell(Command + " " + arguments);
}

TEST(Main, ScoresTheExampleCases) {
    const CommandOutcome run = runCommand(std::string("'") + KORVESSA_EXAMPLE_CASES + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("\r\nKorvessa.EXE: Analysis of WISC-IV Index Scores\r\n", 0), 0u);
    EXPECT_NE(run.out.find(" Case's Index score mean = 98.00 \r\n"), std::string::npos);
}

TEST(Main, ReadsStandardInput) {
    const CommandOutcome run = runCommand(std::string("--csv < '") + KORVESSA_EXAMPLE_CASES + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("row,criterion,basis,vc,pr,wm,ps,", 0), 0u);
    EXPECT_NE(run.out.find("\r\n2,4,1,100,95,110,87,"), std::string::npos);
}

TEST(Main, MissingFileExitsWithTwoAndWritesNothing) {
    const CommandOutcome run = runCommand("/nonexistent/cases.csv");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

TEST(Main, RejectedRowExitsWithOne) {
    const CommandOutcome run = runCommand("--csv <<'EOF'\nvc,pr,wm,ps\n100,100,12a,100\nEOF");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find("\r\n"), run.out.size() - 2) << "only the header";
}

TEST(Main, ReadsAPipe) {
    const std::string cases = std::string("'") + KORVESSA_EXAMPLE_CASES + "'";
    const CommandOutcome piped = runShell("cat " + cases + " | " + Command + " --csv");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, runCommand("--csv " + cases).out);
}

// A line that never ends, from a device or a pipe, stops the run at the limit
// of a row rather than filling the memory (and, from a pipe, the temporary
// folder with its copy).
TEST(Main, LineThatNeverEndsStopsTheRun) {
    for (const std::string& run :
         {Command + " /dev/zero 2>&1", "head -c 100000000 /dev/zero | " + Command + " 2>&1"}) {
        const CommandOutcome outcome = runShell(run);
        EXPECT_EQ(outcome.status, 2) << run;
        EXPECT_EQ(outcome.out,
                  "korvessa-batch: line 1: the row is longer than 1 MB (1048576 bytes)\n")
            << run;
    }
}

// A folder of the test's own with two inputs, a symbolic link to one and a
// hard link to the other, in which the command runs.
class FilesOfARun : public ::testing::Test {
protected:
    void SetUp() override {
        m_cases = fileContents(KORVESSA_EXAMPLE_CASES);
        std::ofstream(m_folder / "a.csv", std::ios::binary) << m_cases;
        std::ofstream(m_folder / "b.csv", std::ios::binary) << m_cases;
        fs::create_symlink("b.csv", m_folder / "l.csv");
        fs::create_hard_link(m_folder / "a.csv", m_folder / "h.csv");
    }

    // Runs the command in the folder; its messages are kept in m_messages
    // unless the arguments send them elsewhere.
    CommandOutcome runHere(const std::string& arguments) {
        return runShell("cd '" + m_folder.string() + "' && " + Command + " 2>'" +
                        m_messages.string() + "' " + arguments);
    }

    void expectFilesAsTheyWere(const std::string& what) {
        EXPECT_EQ(folderEntries(m_folder),
                  (std::vector<std::string>{"a.csv", "b.csv", "h.csv", "l.csv"}))
            << what;
        EXPECT_EQ(fileContents(m_folder / "a.csv"), m_cases) << what;
        EXPECT_EQ(fileContents(m_folder / "b.csv"), m_cases) << what;
    }

    TemporaryFolder m_temporary;
    const fs::path m_folder = m_temporary.path();
    TemporaryFolder m_other;
    const fs::path m_messages = m_other.path() / "messages";
    std::string m_cases;
};

// Results that would replace the input, or be written into it, are refused
// before anything is read or written, whatever name reaches the file.
TEST_F(FilesOfARun, OutputThatIsTheInputIsRefused) {
    const struct {
        const char* arguments;
        const char* output; // as the message names it
    } cases[] = {
        {"-q -o a.csv a.csv", "a.csv"},
        {"--csv -o ./a.csv a.csv", "./a.csv"},
        {"-o l.csv b.csv", "l.csv"},
        {"-o b.csv l.csv", "b.csv"},
        {"-o h.csv a.csv", "h.csv"},
        {"-o a.csv < a.csv", "a.csv"},
        {"-o a.csv - < h.csv", "a.csv"},
        {"-o \"$PWD/a.csv\" a.csv", nullptr},
        {"a.csv >> a.csv", "standard output"},
        {"--csv < b.csv 1<> l.csv", "standard output"},
        {"-o /dev/stdout a.csv >> a.csv", "/dev/stdout"},
        {"-o /dev/fd/0 - < a.csv", "/dev/fd/0"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = runHere(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        const std::string output = c.output ? c.output : (m_folder / "a.csv").string();
        EXPECT_EQ(fileContents(m_messages),
                  "korvessa-batch: " + output + " is the input: choose another output file\n")
            << c.arguments;
        expectFilesAsTheyWere(c.arguments);
    }
}

// A standard stream that is closed is taken by no file the command opens, so
// that /dev/stdout (or stdin, stderr) cannot name the input; the results are
// written into the null device that stands in its place.
TEST_F(FilesOfARun, ClosedStandardStreamTakesNoFile) {
    for (const char* arguments : {"-o /dev/stdout a.csv >&-", "--csv -o /dev/stdin a.csv <&-",
                                  "-o /dev/stderr a.csv 2>&-", "-o /dev/fd/1 a.csv >&- 2>&-"}) {
        const CommandOutcome run = runHere(arguments);
        EXPECT_EQ(run.status, 0) << arguments;
        expectFilesAsTheyWere(arguments);
    }
}

// Reading or writing a closed standard stream still fails as it always has.
TEST_F(FilesOfARun, ClosedStandardStreamIsAFailure) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--csv a.csv >&-", "cannot write standard output: Bad file descriptor"},
        {"--version >&-", "cannot write standard output: Bad file descriptor"},
        {"--csv <&-", "cannot read standard input: Bad file descriptor"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runHere(c.arguments).status, 2) << c.arguments;
        EXPECT_EQ(fileContents(m_messages), "korvessa-batch: " + std::string(c.message) + "\n")
            << c.arguments;
    }
}

// -o - is standard output, as an input named - is standard input.
TEST_F(FilesOfARun, DashOutputIsStandardOutput) {
    const CommandOutcome dash = runHere("--csv -o - a.csv");
    EXPECT_EQ(dash.status, 0);
    EXPECT_EQ(dash.out, runHere("--csv a.csv").out);
    EXPECT_EQ(runHere("-o - - < a.csv").out, runHere("a.csv").out);
    expectFilesAsTheyWere("-o -");
}

// A file that says it is empty but has content (the files of /proc) is read
// to its end; the environment stands in for a CSV file here.
TEST(Main, ReadsAFileThatSaysItIsEmpty) {
    const std::string row = "100,95,110,87";
    const CommandOutcome run = runShell("env -i \"$(printf 'vc,pr,wm,ps\\n" + row + "\\n#=')\" " +
                                        Command + " --csv /proc/self/environ");
    EXPECT_EQ(run.status, 1) << "the last row, #= and a zero byte, is skipped";
    EXPECT_EQ(run.out, runCommand("--csv <<'EOF'\nvc,pr,wm,ps\n" + row + "\nEOF").out);
}

// The status as the shell shows it: 128 + N for a program that signal N ended.
int shellStatus(int status) {
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST_F(InterruptedRun, SignalRemovesTheTemporaryFile) {
    struct SignalCase {
        int signal;
        const char* jobs;
    };
    for (const SignalCase& c : {SignalCase{SIGINT, "1"}, SignalCase{SIGTERM, "2"},
                                SignalCase{SIGHUP, "2"}, SignalCase{SIGABRT, "2"}}) {
        const std::string output = (m_folder / "results.txt").string();
        const std::string input = (m_folder / "cases.csv").string();
        const char* argv[] = {KORVESSA_BATCH_COMMAND, "--jobs",      c.jobs, "-o",
                              output.c_str(),         input.c_str(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, KORVESSA_BATCH_COMMAND, nullptr, nullptr,
                                const_cast<char**>(argv), environ),
                  0);
        ASSERT_TRUE(resultsFileOpened(child)) << "signal " << c.signal;
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(shellStatus(status), 128 + c.signal);
        EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}))
            << "signal " << c.signal;
        EXPECT_EQ(fileContents((m_folder / "results.txt").string()), "old results")
            << "signal " << c.signal;
    }
}

// A signal that cannot be caught (SIGKILL, as the out-of-memory killer sends
// it) leaves no temporary file either: it has no name until the run completes.
TEST_F(InterruptedRun, KilledRunLeavesNoTemporaryFile) {
    const std::string output = (m_folder / "results.txt").string();
    const std::string input = (m_folder / "cases.csv").string();
    const char* argv[] = {KORVESSA_BATCH_COMMAND, "-o", output.c_str(), input.c_str(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, KORVESSA_BATCH_COMMAND, nullptr, nullptr,
                            const_cast<char**>(argv), environ),
              0);
    ASSERT_TRUE(resultsFileOpened(child));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(shellStatus(status), 128 + SIGKILL);
    EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
    EXPECT_EQ(fileContents(output), "old results");
}

// Too little memory for the threads asked for: the run completes with fewer
// threads, or stops with a message; it never leaves its temporary file, nor a
// damaged target.
TEST_F(InterruptedRun, LackOfMemoryLeavesNoTemporaryFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
#if KORVESSA_BATCH_EMULATED
    GTEST_SKIP()
        << "the emulator that runs the command needs more address space than the limit leaves";
#endif
    const std::string results = (m_folder / "results.txt").string();
    for (const char* limit : {"150000", "300000"}) {
        std::ofstream(results, std::ios::binary) << "old results";
        const CommandOutcome run =
            runShell("ulimit -v " + std::string(limit) + "; " + Command + " --jobs 64 -o '" +
                     results + "' '" + (m_folder / "cases.csv").string() + "' 2>&1");
        EXPECT_TRUE(run.status == 0 ||
                    (run.status == 2 && run.out == "korvessa-batch: not enough memory\n"))
            << limit << " KiB: status " << run.status << ", " << run.out.substr(0, 200);
        EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}))
            << limit << " KiB";
        if (run.status != 0) {
            EXPECT_EQ(fileContents(results), "old results") << limit << " KiB";
        }
    }
}

// A file size limit (ulimit -f) that the results exceed.
TEST_F(InterruptedRun, FileSizeLimitRemovesTheTemporaryFile) {
    const CommandOutcome run =
        runShell("ulimit -f 64; " + Command + " -o '" + (m_folder / "results.txt").string() +
                 "' '" + (m_folder / "cases.csv").string() + "'");
    EXPECT_EQ(run.status, 128 + SIGXFSZ);
    EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
    EXPECT_EQ(fileContents((m_folder / "results.txt").string()), "old results");
}

} // namespace
