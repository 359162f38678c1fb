/*
 * Splits CSV text into records in one forward pass. CsvScanner keeps a position and a line number;
 * readRecord starts on a field and, when it succeeds, leaves the position at the start of the next
 * line or at the end of the text. readCsv gives all the records or a failure, while
 * readFirstCsvRecord stops after one, so a mistake further down the text does not show there.
 */
#include "batch/Csv.h"

#include <array>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Holds a view of the text, which must outlive the scanner; the fields are copies. The position is
// not set back, so a scanner serves for one reading.
class CsvScanner {
public:
    CsvScanner(std::string_view text, char delimiter) : m_text(text), m_delimiter(delimiter) {
        m_plainEnds = {m_delimiter, '\r', '\n'};
    }

    Result<std::vector<CsvRecord>> readAll() {
        std::vector<CsvRecord> records;
        while (!atEnd()) {
            // Tested between records, so an empty line gives no record but still counts in m_line.
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            CsvRecord record;
            if (!readRecord(record))
                return Failure{m_error};
            records.push_back(std::move(record));
        }
        return records;
    }

    // The first record; empty when the text holds none or it is malformed.
    CsvRecord readFirst() {
        while (atLineEnd())
            skipLineEnd();
        CsvRecord record;
        if (atEnd() || !readRecord(record))
            return {};
        return record;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool atLineEnd() const { return !atEnd() && (m_text[m_pos] == '\r' || m_text[m_pos] == '\n'); }

    // Must be called on a CR or LF; a CR LF pair counts as one line.
    void skipLineEnd() {
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
    }

    bool readRecord(CsvRecord& record) {
        record.line = m_line;
        for (;;) {
            std::string field;
            // A quote is special only as the first character of a field: in a"b it is kept as an
            // ordinary character.
            if (!atEnd() && m_text[m_pos] == '"') {
                if (!readQuoted(field))
                    return false;
            } else {
                readPlain(field);
            }
            record.fields.push_back(std::move(field));
            if (atEnd())
                return true;
            if (atLineEnd()) {
                skipLineEnd();
                return true;
            }
            // With the end of the text and line ends ruled out, only the delimiter can have
            // stopped the field. For "a," at the end of the text, this moves to the end and the
            // next pass adds an empty second field.
            ++m_pos; // the delimiter
        }
    }

    void readPlain(std::string& field) {
        std::size_t end = m_text.find_first_of(std::string_view(m_plainEnds.data(), 3), m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        field.assign(m_text.substr(m_pos, end - m_pos));
        m_pos = end;
    }

    // A quoted field; its line breaks are kept as they are in the text.
    bool readQuoted(std::string& field) {
        // Kept for the message: m_line may have moved many lines on by the time an unclosed quote
        // is noticed.
        const int startLine = m_line;
        ++m_pos;
        for (;;) {
            const std::size_t special = m_text.find_first_of("\"\r\n", m_pos);
            if (special == std::string_view::npos) {
                m_error = "line " + std::to_string(startLine) + ": a quoted field is not closed";
                return false;
            }
            field.append(m_text.substr(m_pos, special - m_pos));
            m_pos = special;
            if (m_text[m_pos] != '"') {
                // skipLineEnd keeps m_line right inside the field, and the break is then copied as
                // it stands, both characters of a CR LF.
                const std::size_t before = m_pos;
                skipLineEnd();
                field.append(m_text.substr(before, m_pos - before));
            } else if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                // A doubled quote stands for one and the field goes on, so "a ""b""" gives a "b".
                field += '"';
                m_pos += 2;
            } else {
                ++m_pos;
                break;
            }
        }
        if (atEnd() || atLineEnd() || m_text[m_pos] == m_delimiter)
            return true;
        m_error = "line " + std::to_string(m_line) + ": a closing quote must be followed by " +
                  delimiterName(m_delimiter) + " or the end of the line";
        return false;
    }

    std::string_view m_text;
    char m_delimiter;
    std::array<char, 3> m_plainEnds{};
    std::size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
};

} // namespace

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

Result<std::vector<CsvRecord>> readCsv(std::string_view text, char delimiter) {
    return CsvScanner(text, delimiter).readAll();
}

CsvRecord readFirstCsvRecord(std::string_view text, char delimiter) {
    return CsvScanner(text, delimiter).readFirst();
}

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    return text;
}
