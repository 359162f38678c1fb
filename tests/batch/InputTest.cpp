// The input of the batch command: files, pipes and terminals read again from
// their start, and read errors that are reported, not taken for the end.
#include "batch/Input.h"
#include "BatchTestSupport.h"
#include "TemporaryFolder.h"
#include "batch/FileAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#if !defined(_WIN32)
#include <termios.h>
#endif

using namespace korvessa;

namespace fs = std::filesystem;

namespace {

const std::string Cases = "vc,pr,wm,ps\n100,95,110,87\n126,100,100,100\n";

// Everything the input gives from where it stands.
Result<std::string> readAll(InputSource& input) {
    std::string text;
    char buffer[7]; // small, so that reads end anywhere
    for (;;) {
        const Result<std::size_t> got = input.read(buffer, sizeof buffer);
        if (!got.ok())
            return got.failure();
        if (got.value() == 0)
            return text;
        text.append(buffer, got.value());
    }
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(m_folder / "cases.csv", std::ios::binary) << Cases; }

    TemporaryFolder m_temporary;
    const fs::path m_folder = m_temporary.path();
};

TEST_F(InputTest, RegularFileIsReadAgainFromWhereItStarted) {
    const int fd = openForReading((m_folder / "cases.csv").string());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 12, SEEK_SET), 12) << "standard input partly read before";
    FileInput input(fd, "standard input");
    EXPECT_EQ(input.size(), Cases.size() - 12);
    EXPECT_EQ(readAll(input).value(), Cases.substr(12));
    ASSERT_TRUE(input.rewind().ok());
    EXPECT_EQ(readAll(input).value(), Cases.substr(12));
    ::close(fd);
}

// A pipe is read once: what it gave is kept and read again from the copy, and
// after its end it is not asked again (a terminal would wait for more).
TEST_F(InputTest, PipeIsReadOnceAndKept) {
    int ends[2];
#if defined(_WIN32)
    ASSERT_EQ(::_pipe(ends, 4096, O_BINARY), 0);
    const auto length = static_cast<unsigned>(Cases.size()); // what _write takes
#else
    ASSERT_EQ(::pipe(ends), 0);
    const std::size_t length = Cases.size();
#endif
    ASSERT_EQ(::write(ends[1], Cases.data(), length), static_cast<ssize_t>(Cases.size()));
    ::close(ends[1]);
    FileInput input(ends[0], "standard input");
    EXPECT_FALSE(input.size());
    char start[5];
    ASSERT_EQ(input.read(start, sizeof start).value(), 5u);
    ASSERT_TRUE(input.rewind().ok());
    EXPECT_EQ(readAll(input).value(), Cases);
    EXPECT_EQ(input.size(), Cases.size());
    ASSERT_TRUE(input.rewind().ok());
    EXPECT_EQ(readAll(input).value(), Cases);
    ::close(ends[0]);
}

TEST_F(InputTest, NamedFileThatIsMissing) {
    const Result<std::unique_ptr<FileInput>> input =
        FileInput::open((m_folder / "missing.csv").string());
    ASSERT_FALSE(input.ok());
    EXPECT_EQ(input.error(),
              "cannot read " + (m_folder / "missing.csv").string() + ": No such file or directory");
}

struct ReadErrorCase {
    const char* name;
    int fd;
    std::string message;
};

#if !defined(_WIN32) // InputWindowsTest.cpp has the Windows form.
// A closed standard input, a folder as standard input, and a terminal that
// fails after some data: each stops the run before anything is written.
TEST_F(InputTest, ReadErrorOfStandardInputStopsTheRun) {
    const int folderFd = ::open(m_folder.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    // A pseudo-terminal whose other side is gone after writing a header and a
    // row: reading it gives those, then fails with EIO.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int other = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(other, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &raw), 0);
    const std::string partial = "vc,pr,wm,ps\n100,100,100,100\n";
    ASSERT_EQ(::write(other, partial.data(), partial.size()), static_cast<ssize_t>(partial.size()));
    ::tcdrain(other);
    ::close(other);
    const int closed = ::dup(folderFd);
    ::close(closed);

    const ReadErrorCase cases[] = {
        {"closed", closed, "cannot read standard input: Bad file descriptor"},
        {"a folder", folderFd, "cannot read standard input: Is a directory"},
        {"a terminal that fails", terminal, "cannot read standard input: Input/output error"},
    };
    for (const ReadErrorCase& c : cases) {
        FileInput in(c.fd, "standard input");
        TextOutput out;
        std::ostringstream err;
        EXPECT_EQ(runBatch({"--csv"}, {in, out, err}), BatchFailed) << c.name;
        EXPECT_EQ(out.text(), "") << c.name;
        EXPECT_EQ(err.str(), "korvessa-batch: " + c.message + "\n") << c.name;
    }
    ::close(folderFd);
    ::close(terminal);
}
#endif

TEST_F(InputTest, TextInPieces) {
    TextInput input("abcdefgh", 3);
    char buffer[16];
    EXPECT_EQ(input.read(buffer, sizeof buffer).value(), 3u);
    EXPECT_EQ(input.read(buffer, 2).value(), 2u);
    EXPECT_EQ(readAll(input).value(), "fgh");
    ASSERT_TRUE(input.rewind().ok());
    EXPECT_EQ(readAll(input).value(), "abcdefgh");
    EXPECT_EQ(input.size(), 8u);
}

} // namespace
