// The file of -o on Windows: the forms of OutputFileTest.cpp's POSIX tests
// (permissions, the user's rights, a pipe) that Windows has.
#include "BatchTestSupport.h"
#include "TemporaryFolder.h"
#include "batch/Batch.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

using namespace korvessa;

namespace fs = std::filesystem;

namespace {

const std::string Cases = "vc,pr,wm,ps,criterion,basis\n"
                          "100,95,110,87,4,1\n"
                          "126,100,100,100,4,0\n";

class OutputFileWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(m_casesPath, std::ios::binary) << Cases;
        std::ofstream(m_outputPath, std::ios::binary) << "old results";
    }

    TemporaryFolder m_temporary;
    const fs::path m_folder = m_temporary.path();
    const fs::path m_casesPath = m_folder / "cases.csv";
    const fs::path m_outputPath = m_folder / "results.txt";
};

TEST_F(OutputFileWindowsTest, ReadOnlyFileIsRefused) {
    ASSERT_TRUE(::SetFileAttributesW(m_outputPath.c_str(), FILE_ATTRIBUTE_READONLY));
    const BatchOutcome run = runOn({"-o", m_outputPath.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchFailed);
    EXPECT_EQ(run.err,
              "korvessa-batch: cannot write " + m_outputPath.string() + ": Permission denied\n");
    EXPECT_EQ(fileContents(m_outputPath.string()), "old results");
    EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
    ::SetFileAttributesW(m_outputPath.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ReplaceFile keeps the attributes of the file it replaces.
TEST_F(OutputFileWindowsTest, ReplacedFileKeepsItsAttributes) {
    ASSERT_TRUE(::SetFileAttributesW(m_outputPath.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const BatchOutcome run = runOn({"-o", m_outputPath.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(fileContents(m_outputPath.string()), runOn({}, Cases).out);
    EXPECT_TRUE(::GetFileAttributesW(m_outputPath.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// The null device cannot be replaced: the results are written into it, and
// no temporary file is made beside it.
TEST_F(OutputFileWindowsTest, OutputIntoTheNullDeviceIsWrittenThrough) {
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    const BatchOutcome run = runOn({"-o", "NUL", m_casesPath.string()});
    fs::current_path(before);
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
}

// Standard output that no one reads any more: the message gives the reason.
TEST_F(OutputFileWindowsTest, FailedWriteOfStandardOutputExitsWithTwo) {
    int ends[2];
    ASSERT_EQ(::_pipe(ends, 4096, _O_BINARY), 0);
    ::_close(ends[0]);
    TextInput in(Cases);
    DescriptorOutput out(ends[1], "standard output");
    std::ostringstream err;
    EXPECT_EQ(runBatch({}, {in, out, err}), BatchFailed);
    EXPECT_EQ(err.str(), "korvessa-batch: cannot write standard output: Broken pipe\n");
    ::_close(ends[1]);
}

} // namespace
