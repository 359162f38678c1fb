// The signals Windows has (SIGINT, SIGTERM and SIGABRT, raised by the program
// itself; abort raises SIGABRT) remove the registered temporary file and end
// the program as they would have. The Windows form of MainTest.cpp's signal
// test; console events are ConsoleEventWindowsTest.cpp's.
#include "batch/SignalCleanup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct SignalCase {
    const char* name;
    void (*end)();
};

TEST(SignalCleanupDeathTest, SignalsRemoveTheRegisteredFile) {
    const SignalCase cases[] = {
        {"SIGINT", [] { std::raise(SIGINT); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGABRT", [] { std::raise(SIGABRT); }},
        {"abort", [] { std::abort(); }},
    };
    for (const SignalCase& c : cases) {
        // A death test's program runs the test again from its start: the
        // file has a name that does not change.
        const fs::path file =
            fs::temp_directory_path() / ("korvessa-batch-signal-test-" + std::string(c.name));
        std::ofstream(file, std::ios::binary) << "half written";
        EXPECT_EXIT(
            {
                removeTemporaryFileOnSignals();
                {
                    const SignalsBlocked blocked;
                    registerTemporaryFile(file.u8string().c_str());
                }
                c.end();
            },
            ::testing::ExitedWithCode(3), "")
            << c.name;
        EXPECT_FALSE(fs::exists(file)) << c.name;
    }
}

TEST(SignalCleanupDeathTest, ForgottenFileStays) {
    const fs::path file = fs::temp_directory_path() / "korvessa-batch-signal-test-forgotten";
    std::ofstream(file, std::ios::binary) << "complete";
    EXPECT_EXIT(
        {
            removeTemporaryFileOnSignals();
            {
                const SignalsBlocked blocked;
                registerTemporaryFile(file.u8string().c_str());
            }
            {
                const SignalsBlocked blocked;
                forgetTemporaryFile();
            }
            std::raise(SIGTERM);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
}

} // namespace
