// The batch command with files: the named input, and an output file that is
// replaced only when the run completes.
#include "BatchTestSupport.h"
#include "TemporaryFolder.h"
#include "batch/Batch.h"
#include "support/Files.h"
#if !defined(_WIN32)
#include "support/OrdinaryUserFiles.h"
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the batch command on files in a temporary folder and checks the exit status, the text of
// both output streams and what is left on disk. The fixture gives its tests a cases.csv with valid
// rows and a results.txt that says "old results", so an output that was replaced can be told from
// one that was left alone. Expected results are seldom spelled out: a second run gets the same
// cases as text, and what it prints must equal what the first run put in the file. Folder listings
// are compared whole, so a leftover temporary file fails the test as an extra entry.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// Both rows are accepted. The final newline matters, because a test appends a further row to this
// text.
const std::string Cases = "vc,pr,wm,ps,criterion,basis\n"
                          "100,95,110,87,4,1\n"
                          "126,100,100,100,4,0\n";

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(m_casesPath, Cases);
        writeFile(m_outputPath, "old results");
    }

    // Members are initialized in the order they are declared, and each path is built from the one
    // before, so this order must stay. The folder object comes first and is therefore destroyed
    // last.
    TemporaryFolder m_temporary;
    const fs::path m_folder = m_temporary.path();
    const fs::path m_casesPath = m_folder / "cases.csv";
    const fs::path m_outputPath = m_folder / "results.txt";
};

TEST_F(OutputFileTest, ReadsTheNamedFile) {
    const BatchOutcome run = runOn({m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded);
    EXPECT_EQ(run.out, runOn({}, Cases).out);
    // Two empty outputs would also be equal, so the comparison above needs this check.
    EXPECT_NE(run.out, "");
}

TEST_F(OutputFileTest, OutputFileIsReplacedWhenTheRunCompletes) {
    const BatchOutcome run = runOn({"-o", m_outputPath.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(fileContents(m_outputPath), runOn({}, Cases).out);
    EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
}

TEST_F(OutputFileTest, LongOutputFileHoldsEverything) {
    std::string cases = "vc,pr,wm,ps\n";
    // The first index runs from 50 to 149 and then starts again: row 0 and row 100 both have 50.
    for (int i = 0; i < 200; ++i)
        cases += std::to_string(50 + i % 100) + ",100,100,100\n";
    writeFile(m_casesPath, cases);
    const BatchOutcome run = runOn({"-o", m_outputPath.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded);
    const std::string written = fileContents(m_outputPath);
    // More than 500000 bytes from 200 rows is over 2500 bytes a row. The size check keeps the test
    // from passing on a short output.
    EXPECT_GT(written.size(), 500000u);
    EXPECT_EQ(written, runOn({}, cases).out);
}

TEST_F(OutputFileTest, OutputFileHoldsTheAcceptedRowsWhenSomeAreRejected) {
    // The third index, 12a, is not a number, so this one row is rejected while the two before it
    // stand.
    writeFile(m_casesPath, Cases + "100,100,12a,100,4,1\n");
    const BatchOutcome run = runOn({m_casesPath.string(), "-o", m_outputPath.string(), "--csv"});
    EXPECT_EQ(run.status, BatchRowsRejected);
    // Rejected rows do not count as a failed run: the file is still replaced, and it equals the
    // output for the cases without the bad row.
    EXPECT_EQ(fileContents(m_outputPath), runOn({"--csv"}, Cases).out);
}

// The input name is taken relative to the test's folder, so "." names the folder itself.
struct KeptOutputCase {
    const char* name;
    std::string cases;     // written to cases.csv, unless empty
    std::string inputName; // the input file named on the command line
};

TEST_F(OutputFileTest, OutputFileIsKeptWhenTheRunFails) {
    const KeptOutputCase cases[] = {
        {"misspelt column", "vc,pr,wm,ps,notse\n100,100,100,100,9\n", "cases.csv"},
        {"criterion out of range", "vc,pr,wm,ps,criterion\n100,100,100,100,9\n", "cases.csv"},
        {"missing input file", "", "missing.csv"},
        {"a folder as input", "", "."},
    };
    for (const KeptOutputCase& c : cases) {
        // Cases without text leave cases.csv as the previous case wrote it, which does no harm
        // because they name another input. The file is there in each round, so the listing below
        // is the same for all.
        if (!c.cases.empty())
            writeFile(m_casesPath, c.cases);
        const BatchOutcome run =
            runOn({"-o", m_outputPath.string(), (m_folder / c.inputName).string()});
        EXPECT_EQ(run.status, BatchFailed) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_NE(run.err, "") << c.name;
        EXPECT_EQ(fileContents(m_outputPath), "old results") << c.name;
        EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}))
            << c.name;
    }
}

TEST_F(OutputFileTest, UnwritableOutputFails) {
    // The parent folder does not exist, so the run fails at creating a file beside the output, and
    // the message says so.
    const fs::path unwritable = m_folder / "no-such-folder" / "results.txt";
    const BatchOutcome run = runOn({"-o", unwritable.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "korvessa-batch: cannot create a file beside " + unwritable.string() +
                           ": No such file or directory\n");
}

TEST_F(OutputFileTest, OutputFolderFailsBeforeAnyWork) {
    const fs::path outputFolder = m_folder / "results";
    fs::create_directory(outputFolder);
    const BatchOutcome run = runOn({"-o", outputFolder.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchFailed);
    EXPECT_EQ(run.err,
              "korvessa-batch: cannot write " + outputFolder.string() + ": Is a directory\n");
    // Nothing may be left inside the folder, nor, by the listing below, next to it.
    EXPECT_TRUE(fs::is_empty(outputFolder));
    EXPECT_EQ(folderEntries(m_folder),
              (std::vector<std::string>{"cases.csv", "results", "results.txt"}));
}

TEST_F(OutputFileTest, OutputThroughALinkReplacesTheFileItLeadsTo) {
#if defined(_WIN32)
    // The skip returns from the test, so on Windows the rest is compiled but not run.
    GTEST_SKIP() << "symbolic links need a privilege on Windows, and MinGW's library makes none";
#endif
    const fs::path link = m_folder / "latest.txt";
    // The link holds only the name results.txt, which is resolved from the folder the link is in.
    fs::create_symlink(m_outputPath.filename(), link);
    const BatchOutcome run = runOn({"-o", link.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    // Renaming a new file onto the link's own name would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileContents(m_outputPath), runOn({}, Cases).out);
    EXPECT_EQ(folderEntries(m_folder),
              (std::vector<std::string>{"cases.csv", "latest.txt", "results.txt"}));
}

// A link to a file that is not there yet: the file is created where the link
// leads, through a chain of links and relative to each link's folder, and the
// links stay.
TEST_F(OutputFileTest, OutputThroughADanglingLinkCreatesTheFileItLeadsTo) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a privilege on Windows, and MinGW's library makes none";
#endif
    fs::create_directory(m_folder / "runs");
    const fs::path link = m_folder / "latest.txt";
    // latest.txt leads to runs/step.txt, and that leads to new.txt. The second target counts from
    // runs, so the file to create is runs/new.txt, not new.txt beside latest.txt.
    fs::create_symlink("runs/step.txt", link);
    fs::create_symlink("new.txt", m_folder / "runs" / "step.txt");
    const BatchOutcome run = runOn({"-o", link.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(m_folder / "runs" / "step.txt"));
    EXPECT_EQ(fileContents(m_folder / "runs" / "new.txt"), runOn({}, Cases).out);
    EXPECT_EQ(folderEntries(m_folder / "runs"), (std::vector<std::string>{"new.txt", "step.txt"}));
}

// Permissions, the user's rights and pipes: OutputFileWindowsTest.cpp has the
// Windows forms.
#if !defined(_WIN32)
TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissions) {
    fs::permissions(m_outputPath, fs::perms::owner_read | fs::perms::owner_write);
    const BatchOutcome run = runOn({"-o", m_outputPath.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(fs::status(m_outputPath).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

#endif

// The file is replaced, not written into: another hard link to it keeps
// the old content, as --help says.
TEST_F(OutputFileTest, HardLinkKeepsTheOldContent) {
    const fs::path other = m_folder / "other-name.txt";
    fs::create_hard_link(m_outputPath, other);
    const BatchOutcome run = runOn({"-o", m_outputPath.string(), m_casesPath.string()});
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(fileContents(m_outputPath.string()), runOn({}, Cases).out);
    EXPECT_EQ(fileContents(other.string()), "old results");
}

#if !defined(_WIN32)
// Runs the command with the file rights of a user who is not the superuser
// (who may write any file): when the test runs as root, the folder and its
// files become nobody's, and files are opened as nobody.
BatchOutcome runAsUser(const std::vector<std::string>& args, const fs::path& folder) {
    if (::geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            EXPECT_EQ(::chown(entry.path().c_str(), Nobody, Nobody), 0);
        // The iterator visits what is in the folder but not the folder itself. Left to root, the
        // folder could cause the refusal instead of the file's own mode.
        EXPECT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
    }
    // Must come after the changes of owner, which need root's rights, and stays in force until the
    // run has returned.
    const OrdinaryUserFiles asUser;
    return runOn(args);
}

TEST_F(OutputFileTest, FileTheUserMayNotWriteIsRefused) {
    // Replacing a file by renaming needs rights to the folder only, and the user has those here.
    // The refusal therefore has to come from the read-only mode of the file.
    fs::permissions(m_outputPath,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const BatchOutcome run =
        runAsUser({"--jobs", "1", "-o", m_outputPath.string(), m_casesPath.string()}, m_folder);
    EXPECT_EQ(run.status, BatchFailed);
    EXPECT_EQ(run.err,
              "korvessa-batch: cannot write " + m_outputPath.string() + ": Permission denied\n");
    EXPECT_EQ(fileContents(m_outputPath.string()), "old results");
    EXPECT_EQ(folderEntries(m_folder), (std::vector<std::string>{"cases.csv", "results.txt"}));
}

// A pipe or a device (such as /dev/null) cannot be replaced: the results are
// written into it, and it stays what it was. The test holds the pipe open at
// both ends, so that nothing waits; the results fit its buffer.
TEST_F(OutputFileTest, OutputIntoAPipeIsWrittenThrough) {
    const fs::path pipe = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opened for reading and writing, the descriptor is both a reader for the command's output and
    // a writer that keeps the pipe from reporting its end. Without O_NONBLOCK the last read below
    // would wait forever; with it, the read of an emptied pipe returns -1 and ends the loop.
    const int ends = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0);
    const BatchOutcome run = runOn({"-o", pipe.string(), m_casesPath.string()});
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(got));
    ::close(ends);
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(received, runOn({}, Cases).out);
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
    EXPECT_EQ(folderEntries(m_folder),
              (std::vector<std::string>{"cases.csv", "pipe", "results.txt"}));
}

#endif

TEST_F(OutputFileTest, ExampleCasesAreValid) {
    const BatchOutcome run = runOn({KORVESSA_EXAMPLE_CASES});
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(run.err, "");
    std::size_t reports = 0;
    // Counts the reports by their heading. Stepping one past each match keeps the search from
    // finding the same one again.
    for (std::size_t at = 0; (at = run.out.find("\r\nKorvessa.EXE: ", at)) != std::string::npos;
         ++at)
        ++reports;
    // Tied to the example file: adding or removing a case there changes this number.
    EXPECT_EQ(reports, 3u);
}

} // namespace
