// The input of the batch command: files, pipes and terminals read again from
// their start, and read errors that are reported, not taken for the end.
#include "batch/Input.h"
#include "BatchTestSupport.h"
#include "TemporaryFolder.h"
#include "batch/FileAccess.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A file that changes between the check and the scoring: a run reads what it
// checked or stops, and a file of -o keeps its old content. The change comes
// once the scoring pass has read part of the file (its second pass from the
// start, with the delimiter given).
class ChangingInput final : public InputSource {
public:
    ChangingInput(InputSource& file, std::function<void()> change)
        : m_file(file), m_change(std::move(change)) {}

    Result<std::size_t> read(char* buffer, std::size_t size) override {
        if (m_rewinds == 2 && m_read > 100000 && m_change) {
            m_change();
            m_change = nullptr;
        }
        const Result<std::size_t> got = m_file.read(buffer, std::min<std::size_t>(size, 4096));
        if (got.ok())
            m_read += got.value();
        return got;
    }
    Result<void> rewind() override {
        ++m_rewinds;
        m_read = 0;
        return m_file.rewind();
    }
    std::optional<std::uint64_t> size() const override { return m_file.size(); }

private:
    InputSource& m_file;
    std::function<void()> m_change;
    int m_rewinds = 0;
    std::size_t m_read = 0;
};

TEST_F(InputTest, FileThatChangesWhileItIsScoredStopsTheRun) {
    const fs::path casesPath = m_folder / "many.csv";
    const fs::path resultsPath = m_folder / "results.csv";
    std::string rows;
    for (int i = 0; i < 20000; ++i)
        rows += "100,100,100,100\n";
    const std::string header = "vc,pr,wm,ps\n";
    const auto append = [&](const std::string& text) {
        return [&casesPath, text] {
            std::ofstream(casesPath, std::ios::binary | std::ios::app) << text;
        };
    };
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"cut at a row boundary",
         [&] { fs::resize_file(casesPath, header.size() + rows.size() / 2); }},
        {"rows appended", append(rows)},
        {"a bad row appended", append("100,100,12a,100\n")},
        // The file's time moved on explicitly: the system keeps it only to
        // a few milliseconds, a rewrite may come sooner.
        // Only what was read tells: the same size, the same time.
        {"a row rewritten in place, the file's time kept",
         [&] {
             const fs::file_time_type written = fs::last_write_time(casesPath);
             {
                 std::fstream file(casesPath, std::ios::binary | std::ios::in | std::ios::out);
                 file.seekp(static_cast<std::streamoff>(header.size() + rows.size() - 16));
                 file << "150,100,100,100\n";
             }
             fs::last_write_time(casesPath, written);
         }},
        {"a row rewritten in place",
         [&] {
             {
                 std::fstream file(casesPath, std::ios::binary | std::ios::in | std::ios::out);
                 file.seekp(static_cast<std::streamoff>(header.size() + rows.size() - 16));
                 file << "150,100,100,100\n";
             }
             fs::last_write_time(casesPath,
                                 fs::last_write_time(casesPath) + std::chrono::minutes(1));
         }},
    };
    // With two jobs the first rows are scored while the rest are checked,
    // and the reading for the scores takes up after them.
    for (const char* jobs : {"1", "2"})
        for (const auto& c : cases) {
            std::ofstream(casesPath, std::ios::binary | std::ios::trunc) << header << rows;
            std::ofstream(resultsPath, std::ios::binary | std::ios::trunc) << "old results";
            const int fd = openForReading(casesPath.string());
            ASSERT_GE(fd, 0);
            {
                FileInput file(fd, "standard input");
                ChangingInput in(file, c.change);
                TextOutput out;
                std::ostringstream err;
                const int status = runBatch(
                    {"--csv", "--jobs", jobs, "--delimiter", ",", "-o", resultsPath.string()},
                    {in, out, err});
                EXPECT_EQ(status, BatchFailed) << c.name << ", " << jobs << " jobs";
                EXPECT_EQ(err.str(), "korvessa-batch: standard input changed while it was scored\n")
                    << c.name << ", " << jobs << " jobs";
            }
            ::close(fd);
            EXPECT_EQ(fileContents(resultsPath), "old results")
                << c.name << ", " << jobs << " jobs";
            EXPECT_EQ(folderEntries(m_folder),
                      (std::vector<std::string>{"cases.csv", "many.csv", "results.csv"}))
                << c.name << ", " << jobs << " jobs";
        }
}

#if defined(__linux__)
// A file that says it is empty but has content (the files of /proc): read to
// its end, as often as the run reads it.
TEST_F(InputTest, FileThatSaysItIsEmptyIsReadToItsEnd) {
    const std::string path = "/proc/self/environ";
    const Result<std::unique_ptr<FileInput>> input = FileInput::open(path);
    ASSERT_TRUE(input.ok()) << input.error();
    const std::string content = fileContents(path);
    ASSERT_FALSE(content.empty());
    EXPECT_FALSE(input.value()->size());
    EXPECT_EQ(readAll(*input.value()).value(), content);
    EXPECT_EQ(input.value()->size(), content.size());
    ASSERT_TRUE(input.value()->rewind().ok());
    EXPECT_EQ(readAll(*input.value()).value(), content);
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
