// The batch command with real files on any input: the named file or standard
// input that is a file, the results in the file of -o. The results file holds
// what a run in memory writes when the run completes and its old content
// when it fails, nothing else is left in its folder, and an input that grows
// while it is scored stops the run with its message (after those of the rows
// already written) and leaves the old results.
#include "FuzzCheck.h"
#include "batch/Batch.h"
#include "batch/FileAccess.h"
#include "batch/Input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace korvessa;
namespace fs = std::filesystem;

namespace {

const std::string OldResults = "old results";

struct Run {
    int status;
    std::string out;
    std::string err;
};

// A folder of the fuzzer's own for the files of one input.
const fs::path& folder() {
    static const fs::path path = [] {
        std::string name = (fs::temp_directory_path() / "korvessa-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(name.data()) != nullptr);
        return fs::path(name);
    }();
    return path;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    FUZZ_CHECK(file.good());
}

std::string fileContents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> folderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Run runWith(const std::vector<std::string>& args, InputSource& in) {
    TextOutput out;
    std::ostringstream err;
    const int status = runBatch(args, {in, out, err});
    return {status, out.text(), err.str()};
}

// Standard input that is the file, with rows appended to it once the
// scoring pass (the second from its start, with the delimiter given) has
// begun to read it.
class GrowingInput final : public InputSource {
public:
    GrowingInput(InputSource& file, fs::path path) : m_file(file), m_path(std::move(path)) {}
    Result<std::size_t> read(char* buffer, std::size_t size) override {
        if (m_rewinds == 2 && !m_grown) {
            std::ofstream(m_path, std::ios::binary | std::ios::app) << "\n100,100,100,100\n";
            m_grown = true;
        }
        return m_file.read(buffer, size);
    }
    Result<void> rewind() override {
        ++m_rewinds;
        return m_file.rewind();
    }
    std::optional<std::uint64_t> size() const override { return m_file.size(); }
    bool grown() const { return m_grown; }

private:
    InputSource& m_file;
    fs::path m_path;
    int m_rewinds = 0;
    bool m_grown = false;
};

} // namespace

// The first byte chooses --csv, whether the input is named or standard
// input, and whether it grows while it is scored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (2u << 20))
        return 0;
    const bool csv = data[0] % 2 == 1;
    const bool named = data[0] / 2 % 2 == 1;
    const bool grows = data[0] / 4 % 4 == 3;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path cases = folder() / "cases.csv";
    const fs::path results = folder() / "results.csv";
    writeFile(cases, input);
    writeFile(results, OldResults);
    std::vector<std::string> args = {"--jobs", "1", "--delimiter", ","};
    if (csv)
        args.push_back("--csv");
    TextInput text(input);
    const Run inMemory = runWith(args, text);
    args.insert(args.end(), {"-o", results.string()});

    const int fd = openForReading(cases.string());
    FUZZ_CHECK(fd >= 0);
    Run run{};
    bool grew = false;
    {
        FileInput file(fd, "standard input");
        GrowingInput growing(file, cases);
        InputSource& in = grows ? static_cast<InputSource&>(growing) : file;
        if (named && !grows)
            args.push_back(cases.string());
        run = runWith(args, in);
        grew = growing.grown();
    }
    ::close(fd);

    FUZZ_CHECK(run.out.empty());
    FUZZ_CHECK((folderEntries() == std::vector<std::string>{"cases.csv", "results.csv"}));
    if (grew && inMemory.status != BatchFailed) {
        // The change is found where the scoring pass reaches the end; the
        // blocks of rows written before it have said what they skipped.
        const std::string changed = "korvessa-batch: standard input changed while it was scored\n";
        FUZZ_CHECK(run.status == BatchFailed);
        FUZZ_CHECK(run.err.size() >= changed.size());
        const std::size_t before = run.err.size() - changed.size();
        FUZZ_CHECK(run.err.compare(before, changed.size(), changed) == 0);
        FUZZ_CHECK(inMemory.err.compare(0, before, run.err, 0, before) == 0);
    } else if (!grew) {
        FUZZ_CHECK(run.status == inMemory.status && run.err == inMemory.err);
    }
    if (run.status == BatchFailed)
        FUZZ_CHECK(fileContents(results) == OldResults);
    else
        FUZZ_CHECK(fileContents(results) == inMemory.out);
    return 0;
}
