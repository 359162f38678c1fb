// The korvessa-batch.exe program as a Windows user runs it: arguments,
// standard input, standard output and error and the exit status. The Windows
// form of MainTest.cpp.
#include "InterruptedRun.h"
#include "ProcessRun.h"
#include "TemporaryFolder.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::wstring Command = fs::path(KORVESSA_BATCH_COMMAND).wstring();
const fs::path ExampleCases = fs::path(KORVESSA_EXAMPLE_CASES);

ProcessOutcome runCommand(std::vector<std::wstring> arguments, StandardInput input = {}) {
    arguments.insert(arguments.begin(), Command);
    return runProcess(arguments, input);
}

// Standard output is binary: the report's CR LF stays as it is.
TEST(Main, ScoresTheExampleCases) {
    const ProcessOutcome run = runCommand({ExampleCases.wstring()});
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.out.rfind("\r\nKorvessa.EXE: Analysis of WISC-IV Index Scores\r\n", 0), 0u);
    EXPECT_NE(run.out.find(" Case's Index score mean = 98.00 \r\n"), std::string::npos);
    EXPECT_EQ(run.out.find("\r\r"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST(Main, ReadsStandardInput) {
    const ProcessOutcome run = runCommand({L"--csv"}, {&ExampleCases, nullptr});
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.out.rfind("row,criterion,basis,vc,pr,wm,ps,", 0), 0u);
    EXPECT_NE(run.out.find("\r\n2,4,1,100,95,110,87,"), std::string::npos);
}

TEST(Main, ReadsAPipe) {
    const std::string cases = fileContents(ExampleCases.string());
    const ProcessOutcome piped = runCommand({L"--csv"}, {nullptr, &cases});
    EXPECT_EQ(piped.status, 0u);
    EXPECT_EQ(piped.out, runCommand({L"--csv", ExampleCases.wstring()}).out);
}

// Messages end in CR LF, as Windows programs write them.
TEST(Main, MissingFileExitsWithTwoAndWritesNothing) {
    const ProcessOutcome run = runCommand({L"Z:\\nonexistent\\cases.csv"});
    EXPECT_EQ(run.status, 2u);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "korvessa-batch: cannot read Z:\\nonexistent\\cases.csv: No such file or "
                       "directory\r\n");
}

TEST(Main, RejectedRowExitsWithOne) {
    const std::string cases = "vc,pr,wm,ps\n100,100,12a,100\n";
    const ProcessOutcome run = runCommand({L"--csv"}, {nullptr, &cases});
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.out.find("\r\n"), run.out.size() - 2) << "only the header";
    EXPECT_EQ(run.err.substr(run.err.size() - 2), "\r\n");
}

TEST(Main, BadCommandLineExitsWithTwo) {
    const ProcessOutcome run = runCommand({L"--jobs", L"0"});
    EXPECT_EQ(run.status, 2u);
    EXPECT_NE(run.err.find("\r\nTry 'korvessa-batch --help'.\r\n"), std::string::npos) << run.err;
}

// Names with letters beyond ASCII, whatever the code page: the arguments
// come in UTF-16 and the files are opened by their UTF-16 names; messages
// show the names in UTF-8.
TEST(Main, FileNamesWithLettersBeyondAscii) {
    TemporaryFolder temporary;
    const fs::path input = temporary.path() / fs::u8path(u8"cas\u00e9s \u65e5\u672c.csv");
    const fs::path output = temporary.path() / fs::u8path(u8"r\u00e9sultats \u03a9.txt");
    fs::copy_file(ExampleCases, input);
    const ProcessOutcome run = runCommand({L"--csv", L"-o", output.wstring(), input.wstring()});
    EXPECT_EQ(run.status, 0u) << run.err;
    EXPECT_EQ(run.out, "");
    std::ifstream written(output, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, runCommand({L"--csv", ExampleCases.wstring()}).out);

    const fs::path missing = temporary.path() / fs::u8path(u8"\u00fcbrig.csv");
    const ProcessOutcome failed = runCommand({missing.wstring()});
    EXPECT_EQ(failed.status, 2u);
    EXPECT_EQ(failed.err, "korvessa-batch: cannot read " + missing.u8string() +
                              ": No such file or directory\r\n");
}

// Results that would replace the input are refused before anything is read
// or written, whatever name reaches the file: the same file is the same
// volume and file index.
TEST(Main, OutputThatIsTheInputIsRefused) {
    TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    const fs::path input = folder / "a.csv";
    const fs::path hardLink = folder / "h.csv";
    const fs::path symbolicLink = folder / "l.csv";
    const std::string cases = fileContents(ExampleCases.string());
    std::ofstream(input, std::ios::binary) << cases;
    fs::create_hard_link(input, hardLink);
    std::error_code linkError;
    fs::create_symlink(input, symbolicLink, linkError);
    const std::wstring dotted = (folder / "." / "a.csv").wstring();
    struct Case {
        std::vector<std::wstring> arguments;
        StandardInput in;
        std::wstring output; // as the message names it
    };
    std::vector<Case> refused = {
        {{L"-o", input.wstring(), input.wstring()}, {}, input.wstring()},
        {{L"--csv", L"-o", dotted, input.wstring()}, {}, dotted},
        {{L"-o", hardLink.wstring(), input.wstring()}, {}, hardLink.wstring()},
        {{L"-o", input.wstring()}, {&input, nullptr}, input.wstring()},
        {{L"-o", input.wstring(), L"-"}, {&hardLink, nullptr}, input.wstring()},
        {{hardLink.wstring()}, {nullptr, nullptr, false, &input}, L"standard output"},
    };
    if (!linkError)
        refused.push_back(
            {{L"-o", symbolicLink.wstring(), input.wstring()}, {}, symbolicLink.wstring()});
    for (const Case& c : refused) {
        const std::string name = fs::path(c.output).u8string();
        const ProcessOutcome run = runCommand(c.arguments, c.in);
        EXPECT_EQ(run.status, 2u) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(run.err,
                  "korvessa-batch: " + name + " is the input: choose another output file\r\n");
        EXPECT_EQ(fileContents(input.string()), cases) << name;
    }
    EXPECT_EQ(folderEntries(folder),
              (linkError ? std::vector<std::string>{"a.csv", "h.csv"}
                         : std::vector<std::string>{"a.csv", "h.csv", "l.csv"}));
}

// Started without standard output: writing it fails as it would on a closed
// one, and a file of -o takes no standard stream's place.
TEST(Main, NoStandardOutput) {
    TemporaryFolder temporary;
    const fs::path results = temporary.path() / "results.csv";
    const ProcessOutcome toOutput =
        runCommand({L"--csv", ExampleCases.wstring()}, {nullptr, nullptr, true});
    EXPECT_EQ(toOutput.status, 2u);
    EXPECT_EQ(toOutput.err,
              "korvessa-batch: cannot write standard output: Bad file descriptor\r\n");
    const ProcessOutcome toFile = runCommand(
        {L"--csv", L"-o", results.wstring(), ExampleCases.wstring()}, {nullptr, nullptr, true});
    EXPECT_EQ(toFile.status, 0u) << toFile.err;
    EXPECT_EQ(fileContents(results.string()), runCommand({L"--csv", ExampleCases.wstring()}).out);
}

// -o - is standard output, as an input named - is standard input.
TEST(Main, DashOutputIsStandardOutput) {
    const ProcessOutcome run = runCommand({L"--csv", L"-o", L"-", ExampleCases.wstring()});
    EXPECT_EQ(run.status, 0u) << run.err;
    EXPECT_EQ(run.out, runCommand({L"--csv", ExampleCases.wstring()}).out);
    EXPECT_FALSE(fs::exists("-"));
}

// A run ended from outside (TerminateProcess, as Task Manager's End task
// does) leaves no temporary file: the system deletes it when the handle
// closes.
TEST_F(InterruptedRun, KilledRunLeavesNoTemporaryFile) {
    const fs::path results = m_folder / "results.txt";
    RunningProcess run({Command, L"-o", results.wstring(), (m_folder / "cases.csv").wstring()});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(temporaryFileAppears());
    const HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, run.id());
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(::TerminateProcess(process, 137));
    ::WaitForSingleObject(process, INFINITE);
    ::CloseHandle(process);
    EXPECT_EQ(run.finish().status, 137u);
    EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
    EXPECT_EQ(fileContents(results.string()), "old results");
}

// Checked by the POSIX form, with no Windows counterpart.
TEST_F(InterruptedRun, LackOfMemoryLeavesNoTemporaryFile) {
    GTEST_SKIP() << "Windows has no address-space limit that a shell sets for one program "
                    "(ulimit -v)";
}

TEST_F(InterruptedRun, FileSizeLimitRemovesTheTemporaryFile) {
    GTEST_SKIP() << "Windows has no file size limit (ulimit -f, SIGXFSZ)";
}

} // namespace
