// The CSV reader on any bytes, with each delimiter: an input handed out in
// pieces of any size reads as the whole text does, and the records written
// back as CSV read as the same records.
#include "FuzzCheck.h"
#include "batch/Input.h"
#include "core/batch/Csv.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

struct Reading {
    std::vector<CsvRecord> records;
    std::string error;
};

Reading readAll(const std::string& text, char delimiter, std::size_t piece) {
    TextInput input(text, piece);
    CsvReader reader(input, delimiter);
    Reading reading;
    for (;;) {
        CsvRecord record;
        const Result<bool> read = reader.next(record);
        if (!read.ok()) {
            reading.error = read.error();
            return reading;
        }
        if (!read.value())
            return reading;
        FUZZ_CHECK(!record.fields.empty());
        FUZZ_CHECK(reading.records.empty() || record.line > reading.records.back().line);
        reading.records.push_back(std::move(record));
    }
}

// Every field quoted, each quote doubled; CR LF after each record.
std::string writtenText(const std::vector<CsvRecord>& records, char delimiter) {
    std::string text;
    for (const CsvRecord& record : records) {
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (i > 0)
                text += delimiter;
            text += '"';
            for (const char c : record.fields[i])
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

// The first byte chooses the delimiter and the size of the pieces.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char delimiter = CsvDelimiters[data[0] % 3];
    const std::size_t piece = 1 + data[0] / 3 % 16;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const Reading whole = readAll(text, delimiter, text.size() + 1);
    const Reading pieces = readAll(text, delimiter, piece);
    FUZZ_CHECK(pieces.error == whole.error);
    FUZZ_CHECK(pieces.records.size() == whole.records.size());
    for (std::size_t i = 0; i < whole.records.size(); ++i) {
        FUZZ_CHECK(pieces.records[i].line == whole.records[i].line);
        FUZZ_CHECK(pieces.records[i].fields == whole.records[i].fields);
    }
    // A fault names its line, but for input that starts as UTF-16 text does.
    FUZZ_CHECK(whole.error.empty() || whole.error.rfind("line ", 0) == 0 ||
               whole.error.rfind("the input is UTF-16 text", 0) == 0);
    const std::string written = writtenText(whole.records, delimiter);
    // A NUL right after the first quote reads as the other byte of UTF-16 text.
    if (written.size() > 1 && written[1] == '\0')
        return 0;
    const Reading again = readAll(written, delimiter, piece);
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(again.records.size() == whole.records.size());
    for (std::size_t i = 0; i < whole.records.size(); ++i)
        FUZZ_CHECK(again.records[i].fields == whole.records[i].fields);
    return 0;
}
