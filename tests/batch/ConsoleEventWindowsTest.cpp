// Ctrl+C in the console of a run that writes its results to a file: the
// temporary file goes and the old results stay. The Windows form of
// MainTest.cpp's signal test. It needs a console, which Wine gives a program
// only when it runs in a terminal (the test runs under script(1)).
#include "ProcessRun.h"
#include "TemporaryFolder.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// This program lets the event pass: only the command is to end.
BOOL WINAPI ignoreEvent(DWORD) {
    return TRUE;
}

class InterruptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream cases(m_folder / "cases.csv", std::ios::binary);
        cases << "vc,pr,wm,ps,basis\n";
        for (int i = 0; i < 200000; ++i)
            cases << 50 + i % 100 << ",100," << 60 + i % 90 << ",87," << i % 2 << '\n';
        std::ofstream(m_folder / "results.txt", std::ios::binary) << "old results";
    }

    // Whether the temporary file of the results has appeared, within 20 s.
    bool temporaryFileAppears() {
        for (int i = 0; i < 2000; ++i) {
            if (folderEntries(m_folder).size() > 2)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TemporaryFolder m_temporary;
    const fs::path m_folder = m_temporary.path();
};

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
