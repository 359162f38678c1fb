// A small CSV reader: fields separated by a delimiter (a comma, a semicolon
// or a tab), double quotes around a field that holds the delimiter, quotes
// ("" inside) or line breaks; CR LF, LF or CR line ends; a UTF-8 byte-order
// mark at the start is dropped. Empty lines are skipped. It reads its input
// a block at a time, so that only the record at hand is held in memory, and
// a record (its fields, delimiters and quotes) may be at most CsvRecordLimit
// bytes long, so that a line that never ends stops the reading. Text that
// starts as UTF-16 does is refused.
#pragma once

#include "core/batch/InputSource.h"
#include "core/common/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvessa {

struct CsvRecord {
    std::int64_t line = 0; // line of the input on which the record starts, from 1
    std::vector<std::string> fields;
};

// The longest record read, in bytes: 1 MB.
inline constexpr std::uint64_t CsvRecordLimit = 1 << 20;

// Where a record starts: its byte offset in the input and its line.
struct CsvPosition {
    std::uint64_t offset = 0;
    std::int64_t line = 1;
};

// The delimiters a header may use, in the order they are tried.
inline constexpr char CsvDelimiters[] = {',', ';', '\t'};

class CsvReader {
public:
    CsvReader(InputSource& input, char delimiter);
    // Reads on from a place that position() gave, to which the input has been
    // brought: after the header, say, so that parts of one input can be read
    // apart (there is no byte-order mark to drop there).
    CsvReader(InputSource& input, char delimiter, CsvPosition start);

    // Reads the next record into record; false at the end of the input.
    // The record is filled in place rather than returned so that a caller
    // reading row after row reuses its field strings and their capacity: a
    // returned record would allocate them afresh for every row.
    Result<bool> next(CsvRecord& record);
    // How much of the input has been read so far, in bytes.
    std::uint64_t bytesRead() const { return m_bytesRead; }
    // Where the next record (or the empty lines before it) starts.
    CsvPosition position() const {
        return {m_startOffset + m_bytesRead - (m_size - m_pos), m_line};
    }
    // Whether the input could not be read (rather than being malformed).
    bool readFailed() const { return m_readFailure.has_value(); }

private:
    bool more() { return m_pos < m_size || refill(); }
    bool refill();
    bool readAfter(std::size_t kept);
    char current() const { return m_buffer[m_pos]; }
    bool endsPlainField(char c) const { return c == m_delimiter || c == '\r' || c == '\n'; }
    void skipByteOrderMark();
    bool startsAsUtf16() const;
    std::uint64_t offset() const { return m_bytesRead - (m_size - m_pos); }
    bool tooLong() const { return offset() - m_recordStart > CsvRecordLimit; }
    void skipLineEnd();
    void skipEmptyLines();
    void readPlain(std::string& field);
    enum class Quoted { Closed, NotClosed, TooLong };
    Quoted readQuoted(std::string& field);
    Result<bool> failure(std::string message);
    Result<bool> unlessReadFailed(bool read) const;

    InputSource& m_input;
    char m_delimiter;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_size = 0;
    bool m_started = false;
    bool m_ended = false;
    std::optional<Failure> m_readFailure;
    std::int64_t m_line = 1;
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_startOffset = 0;
    std::uint64_t m_recordStart = 0;
    bool m_utf16 = false;
};

// Reads every record of text.
Result<std::vector<CsvRecord>> readCsv(std::string_view text, char delimiter = ',');

// The first record of the input as the delimiter splits it (from its start);
// empty when there is none or it is malformed; a failure when the input
// cannot be read.
Result<std::vector<std::string>> readHeader(InputSource& input, char delimiter);

// The delimiter as messages name it: "a comma", "a semicolon", "a tab".
std::string delimiterName(char delimiter);

} // namespace korvessa
