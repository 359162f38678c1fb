// Ctrl+C in the console of a run that writes its results to a file: the
// temporary file goes and the old results stay. The Windows form of
// MainTest.cpp's signal test. It needs a console, which Wine gives a program
// only when it runs in a terminal (the test runs under script(1)).
#include "InterruptedRun.h"
#include "ProcessRun.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// This program lets the event pass: only the command is to end.
BOOL WINAPI ignoreEvent(DWORD) {
    return TRUE;
}

TEST_F(InterruptedRun, CtrlCRemovesTheTemporaryFile) {
    DWORD mode = 0;
    if (!::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) &&
        !::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        GTEST_SKIP() << "no console: run the test in a console window (or a terminal)";
    ASSERT_TRUE(::SetConsoleCtrlHandler(ignoreEvent, TRUE));
    for (const wchar_t* jobs : {L"1", L"2"}) {
        RunningProcess run({fs::path(KORVESSA_BATCH_COMMAND).wstring(), L"--jobs", jobs, L"-o",
                            (m_folder / "results.txt").wstring(),
                            (m_folder / "cases.csv").wstring()});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(temporaryFileAppears());
        // To every program of the console (Wine sends Ctrl+Break to none).
        ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
        const ProcessOutcome outcome = run.finish();
        EXPECT_EQ(outcome.status, static_cast<unsigned long>(STATUS_CONTROL_C_EXIT));
        EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
        EXPECT_EQ(fileContents((m_folder / "results.txt").string()), "old results");
    }
}

} // namespace
