// The input on Windows: the forms of InputTest.cpp's POSIX tests that
// Windows has, and what only Windows does.
#include "BatchTestSupport.h"
#include "TemporaryFolder.h"
#include "batch/Input.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <sstream>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

const std::string Cases = "vc,pr,wm,ps\n100,95,110,87\n126,100,100,100\n";

TEST(InputWindows, ClosedStandardInputStopsTheRun) {
    int ends[2];
    ASSERT_EQ(::_pipe(ends, 4096, _O_BINARY), 0);
    ::_close(ends[0]);
    ::_close(ends[1]);
    FileInput in(ends[0], "standard input");
    TextOutput out;
    std::ostringstream err;
    EXPECT_EQ(runBatch({"--csv"}, {in, out, err}), BatchFailed);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.str(), "korvessa-batch: cannot read standard input: Bad file descriptor\n");
}

TEST(InputWindows, FolderOrFailingTerminalAsStandardInput) {
    GTEST_SKIP() << "Windows opens no folder as a file, and a console does not fail in the "
                    "middle of a read as a pseudo-terminal whose other side is gone does";
}

// What a pipe gave is kept in a temporary file in the user's temporary folder
// (TMP) that the system deletes when it is closed.
TEST(InputWindows, CopyOfAPipeGoesWhenTheInputIsClosed) {
    TemporaryFolder temporary;
    wchar_t before[MAX_PATH + 1] = L"";
    const DWORD hadTmp = ::GetEnvironmentVariableW(L"TMP", before, MAX_PATH + 1);
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TMP", temporary.path().wstring().c_str()));
    int ends[2];
    ASSERT_EQ(::_pipe(ends, 65536, _O_BINARY), 0);
    ASSERT_EQ(::_write(ends[1], Cases.data(), static_cast<unsigned>(Cases.size())),
              static_cast<int>(Cases.size()));
    ::_close(ends[1]);
    {
        FileInput input(ends[0], "standard input");
        char buffer[256];
        ASSERT_EQ(input.read(buffer, sizeof buffer).value(), Cases.size());
        EXPECT_EQ(folderEntries(temporary.path()).size(), 1u) << "the copy, while it is open";
        ASSERT_TRUE(input.rewind().ok());
        ASSERT_EQ(input.read(buffer, sizeof buffer).value(), Cases.size());
        EXPECT_EQ(std::string(buffer, Cases.size()), Cases);
    }
    ::_close(ends[0]);
    EXPECT_EQ(folderEntries(temporary.path()), std::vector<std::string>{});
    ::SetEnvironmentVariableW(L"TMP", hadTmp ? before : nullptr);
}

} // namespace
