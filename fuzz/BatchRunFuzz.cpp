// The whole batch command in memory on any input, as a report and as --csv:
// a run that fails writes nothing and says why on one line; otherwise every
// data row is either scored, with its results, or skipped, with one message
// and no results; the --csv rows have their fixed number of fields and the
// row numbers of the accepted rows in order; and two threads give the same
// bytes as one.
#include "FuzzCheck.h"
#include "batch/Batch.h"
#include "core/batch/Columns.h"
#include "core/batch/Csv.h"
#include "core/batch/CsvOutput.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

struct Run {
    int status;
    std::string out;
    std::string err;
};

Run runFuzzedBatch(const std::vector<std::string>& args, const std::string& input,
                   std::size_t piece) {
    TextInput in(input, piece);
    TextOutput out;
    std::ostringstream err;
    const int status = runBatch(args, {in, out, err});
    return {status, out.text(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    FUZZ_CHECK(start == text.size());
    return lines;
}

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++count;
    return count;
}

// Every message is one line of text that cannot act on a terminal.
void checkMessages(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.rfind("korvessa-batch: ", 0) == 0);
        FUZZ_CHECK(line.size() < 1000);
        for (const char c : line)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= ' ' && c != 127);
        // Nor a byte 0x80 to 0x9F on its own, which a terminal reading 8-bit
        // characters obeys as a C1 control.
        for (std::size_t at = 0; at < line.size(); ++at)
            if (static_cast<unsigned char>(line[at]) >= 0x80 &&
                static_cast<unsigned char>(line[at]) <= 0x9f)
                FUZZ_CHECK(at > 0 && static_cast<unsigned char>(line[at - 1]) >= 0x80);
        // Nor a C1 control character (U+0080 to U+009F) in UTF-8.
        for (std::size_t at = 0; (at = line.find('\xc2', at)) != std::string::npos; ++at)
            FUZZ_CHECK(at + 1 == line.size() || static_cast<unsigned char>(line[at + 1]) < 0x80 ||
                       static_cast<unsigned char>(line[at + 1]) > 0x9f);
    }
}

// The delimiter a run left to the header must have taken: the first that
// splits the header into fields naming the four score columns.
char delimiterNamingTheScores(const std::string& input) {
    for (const char delimiter : CsvDelimiters) {
        TextInput in(input);
        const Result<std::vector<std::string>> header = readHeader(in, delimiter);
        if (header.ok() && namesScoreColumns(header.value()))
            return delimiter;
    }
    return 0;
}

} // namespace

// The first byte chooses the delimiter (or leaves it to the header), --csv
// and the size of the pieces in which the input arrives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (2u << 20))
        return 0;
    const char delimiter = CsvDelimiters[data[0] % 3];
    const bool csv = data[0] / 3 % 2 == 1;
    const std::size_t piece = 1 + data[0] / 6 % 32;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool delimiterFromHeader = data[0] >= 192;
    std::vector<std::string> args = {"--jobs", "1"};
    if (!delimiterFromHeader)
        args.insert(args.end(),
                    {"--delimiter", delimiter == '\t' ? "tab" : std::string(1, delimiter)});
    if (csv)
        args.push_back("--csv");
    const Run one = runFuzzedBatch(args, input, piece);
    args[1] = "2";
    const Run two = runFuzzedBatch(args, input, input.size() + 1);
    FUZZ_CHECK(two.status == one.status && two.out == one.out && two.err == one.err);

    const std::vector<std::string> messages = linesOf(one.err);
    checkMessages(messages);
    if (one.status == BatchFailed) {
        FUZZ_CHECK(one.out.empty());
        FUZZ_CHECK(messages.size() == 1);
        return 0;
    }
    const char used = delimiterFromHeader ? delimiterNamingTheScores(input) : delimiter;
    FUZZ_CHECK(used != 0);
    const Result<std::vector<CsvRecord>> records = readCsv(input, used);
    FUZZ_CHECK(records.ok() && !records.value().empty());
    const std::vector<CsvRecord>& rows = records.value();
    const std::size_t dataRows = rows.size() - 1;
    // Valid scores never make the integration warn: every message is about
    // a skipped row.
    for (const std::string& message : messages)
        FUZZ_CHECK(message.rfind("korvessa-batch: row ", 0) == 0 &&
                   message.find(" skipped: ") != std::string::npos);
    const std::size_t skipped = messages.size();
    FUZZ_CHECK((one.status == BatchRowsRejected) == (skipped > 0));
    FUZZ_CHECK(skipped <= dataRows);
    const std::size_t scored = dataRows - skipped;
    if (!csv) {
        // A report's title starts a line; notes lines are indented.
        FUZZ_CHECK(countOf(one.out, "\r\nKorvessa.EXE: Analysis of WISC-IV Index Scores\r\n") ==
                   scored);
        return 0;
    }
    const Result<std::vector<CsvRecord>> written = readCsv(one.out, used);
    FUZZ_CHECK(written.ok());
    const std::vector<CsvRecord>& outRows = written.value();
    FUZZ_CHECK(outRows.size() == 1 + scored);
    const std::size_t fields = outRows[0].fields.size();
    FUZZ_CHECK(fields >= 1 + static_cast<std::size_t>(CsvFigureColumns));
    std::size_t next = 1;
    for (std::size_t i = 1; i < outRows.size(); ++i) {
        FUZZ_CHECK(outRows[i].fields.size() == fields);
        // The row number of an accepted row: a data row of the input, in order.
        while (next < rows.size() && std::to_string(rows[next].line) != outRows[i].fields[0])
            ++next;
        FUZZ_CHECK(next < rows.size());
        ++next;
    }
    return 0;
}
