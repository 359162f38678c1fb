// For the tests that interrupt korvessa-batch while it writes its results to
// a file (MainTest.cpp on POSIX, ConsoleEventWindowsTest.cpp on Windows): a
// folder with many cases, whose results take a while, and an old results
// file that an interrupted run must leave as it was.
#pragma once

#include "TemporaryFolder.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

class InterruptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream cases(m_folder / "cases.csv", std::ios::binary);
        cases << "vc,pr,wm,ps,basis\n";
        for (int i = 0; i < 200000; ++i)
            cases << 50 + i % 100 << ",100," << 60 + i % 90 << ",87," << i % 2 << '\n';
        std::ofstream(m_folder / "results.txt", std::ios::binary) << "old results";
    }

#if defined(__linux__)
    // Whether the run with process id pid holds a new file open in the folder
    // (its results, which have no name there yet), within 20 s.
    bool resultsFileOpened(int pid) {
        const std::filesystem::path descriptors =
            std::filesystem::path("/proc") / std::to_string(pid) / "fd";
        const std::string folder = m_folder.string() + "/";
        for (int i = 0; i < 2000; ++i) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
                const std::string file =
                    std::filesystem::read_symlink(entry.path(), error).string();
                if (file.rfind(folder, 0) == 0 && file != folder + "cases.csv")
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
#endif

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
    const std::filesystem::path m_folder = m_temporary.path();
};
