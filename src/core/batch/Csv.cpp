#include "core/batch/Csv.h"

namespace korvessa {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t BlockSize = 1 << 16;

} // namespace

CsvReader::CsvReader(InputSource& input, char delimiter)
    : m_input(input), m_delimiter(delimiter), m_buffer(BlockSize) {}

CsvReader::CsvReader(InputSource& input, char delimiter, CsvPosition start)
    : m_input(input), m_delimiter(delimiter), m_buffer(BlockSize), m_started(true),
      m_line(start.line), m_startOffset(start.offset) {}

// Reads more of the input into the buffer, after its first `kept` bytes;
// false at the end or on a read error (kept for the caller).
bool CsvReader::readAfter(std::size_t kept) {
    if (m_ended || m_readFailure)
        return false;
    const Result<std::size_t> got = m_input.read(m_buffer.data() + kept, m_buffer.size() - kept);
    if (!got.ok()) {
        m_readFailure = got.failure();
        return false;
    }
    m_ended = got.value() == 0;
    if (m_ended)
        return false;
    m_size = kept + got.value();
    m_bytesRead += got.value();
    return true;
}

// Reads the next block of the input into the buffer.
bool CsvReader::refill() {
    if (!readAfter(0))
        return false;
    m_pos = 0;
    return true;
}

// Drops the byte-order mark, which may arrive in pieces, and notes whether
// the text is UTF-16.
void CsvReader::skipByteOrderMark() {
    m_started = true;
    while (m_size < ByteOrderMark.size())
        if (!readAfter(m_size))
            break;
    if (std::string_view(m_buffer.data(), m_size).substr(0, ByteOrderMark.size()) == ByteOrderMark)
        m_pos = ByteOrderMark.size();
    m_utf16 = startsAsUtf16();
}

// Its byte-order mark (FF FE or FE FF), or a first character of ASCII whose
// other byte is 0, as a header's first letter is in UTF-16.
bool CsvReader::startsAsUtf16() const {
    if (m_size < 2)
        return false;
    const auto first = static_cast<unsigned char>(m_buffer[0]);
    const auto second = static_cast<unsigned char>(m_buffer[1]);
    const bool marked = (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
    const bool asciiInTwoBytes = (first == 0) != (second == 0) && first < 0x80 && second < 0x80;
    return marked || asciiInTwoBytes;
}

void CsvReader::skipLineEnd() {
    const char c = current();
    ++m_pos;
    if (c == '\r' && more() && current() == '\n')
        ++m_pos;
    ++m_line;
}

void CsvReader::skipEmptyLines() {
    while (more()) {
        const char c = current();
        if (c == '\n') {
            ++m_pos;
            ++m_line;
        } else if (c == '\r') {
            skipLineEnd();
        } else {
            return;
        }
    }
}

// A malformed record, unless the input could not be read.
Result<bool> CsvReader::failure(std::string message) {
    if (m_readFailure)
        return *m_readFailure;
    return Failure{std::move(message)};
}

// Whether a record was read, unless the input could not be read.
Result<bool> CsvReader::unlessReadFailed(bool read) const {
    if (m_readFailure)
        return *m_readFailure;
    return read;
}

Result<bool> CsvReader::next(CsvRecord& record) {
    if (!m_started)
        skipByteOrderMark();
    if (m_utf16)
        return Failure{"the input is UTF-16 text; it must be UTF-8 (in Excel, save as \"CSV "
                       "UTF-8\")"};
    skipEmptyLines();
    record.fields.clear();
    if (!more())
        return unlessReadFailed(false);
    record.line = m_line;
    m_recordStart = offset();
    const auto tooLongFailure = [&] {
        return failure("line " + std::to_string(record.line) + ": the row is longer than 1 MB (" +
                       std::to_string(CsvRecordLimit) + " bytes)");
    };
    for (;;) {
        std::string& field = record.fields.emplace_back();
        if (current() == '"') {
            const std::int64_t quoteLine = m_line;
            const Quoted quoted = readQuoted(field);
            if (quoted == Quoted::NotClosed)
                return failure("line " + std::to_string(quoteLine) +
                               ": a quoted field is not closed");
            if (quoted == Quoted::TooLong)
                return tooLongFailure();
        } else {
            readPlain(field);
        }
        if (tooLong())
            return tooLongFailure();
        if (!more())
            return unlessReadFailed(true);
        if (current() == '\r' || current() == '\n') {
            skipLineEnd();
            return true;
        }
        if (current() != m_delimiter)
            return failure("line " + std::to_string(m_line) +
                           ": a closing quote must be followed by " + delimiterName(m_delimiter) +
                           " or the end of the line");
        ++m_pos;
        if (!more()) {
            // A delimiter at the very end: one more, empty field.
            record.fields.emplace_back();
            return unlessReadFailed(true);
        }
    }
}

// A field up to the delimiter or the end of the line. Its bytes are compared
// one by one: find_first_of would search the set of three for each byte.
void CsvReader::readPlain(std::string& field) {
    while (!tooLong() && more()) {
        const std::size_t start = m_pos;
        while (m_pos < m_size && !endsPlainField(current()))
            ++m_pos;
        field.append(m_buffer.data() + start, m_pos - start);
        if (m_pos < m_size)
            return;
    }
}

// A quoted field; its line breaks are kept as they are in the input. Not
// closed when the input ends before the closing quote.
CsvReader::Quoted CsvReader::readQuoted(std::string& field) {
    ++m_pos;
    for (;;) {
        if (tooLong())
            return Quoted::TooLong;
        if (!more())
            return Quoted::NotClosed;
        const std::string_view rest(m_buffer.data() + m_pos, m_size - m_pos);
        const std::size_t special = rest.find_first_of("\"\r\n");
        field.append(rest.substr(0, special));
        if (special == std::string_view::npos) {
            m_pos = m_size;
            continue;
        }
        m_pos += special;
        if (current() != '"') {
            const char c = current();
            field += c;
            ++m_pos;
            if (c == '\r' && more() && current() == '\n') {
                field += '\n';
                ++m_pos;
            }
            ++m_line;
            continue;
        }
        ++m_pos;
        if (!more() || current() != '"')
            return Quoted::Closed;
        field += '"';
        ++m_pos;
    }
}

Result<std::vector<CsvRecord>> readCsv(std::string_view text, char delimiter) {
    TextInput input(text);
    CsvReader reader(input, delimiter);
    std::vector<CsvRecord> records;
    for (;;) {
        CsvRecord record;
        const Result<bool> read = reader.next(record);
        if (!read.ok())
            return read.failure();
        if (!read.value())
            return records;
        records.push_back(std::move(record));
    }
}

Result<std::vector<std::string>> readHeader(InputSource& input, char delimiter) {
    const Result<void> rewound = input.rewind();
    if (!rewound.ok())
        return rewound.failure();
    CsvReader reader(input, delimiter);
    CsvRecord record;
    const Result<bool> read = reader.next(record);
    if (!read.ok() && reader.readFailed())
        return read.failure();
    if (!read.ok() || !read.value())
        return std::vector<std::string>{};
    return std::move(record.fields);
}

std::string delimiterName(char delimiter) {
    switch (delimiter) {
    case ',':
        return "a comma";
    case ';':
        return "a semicolon";
    case '\t':
        return "a tab";
    default:
        return std::string("\"") + delimiter + '"';
    }
}

} // namespace korvessa
