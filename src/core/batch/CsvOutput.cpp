#include "core/batch/CsvOutput.h"

#include "core/batch/CaseFigures.h"
#include "core/common/FloatChars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace korvessa {

namespace {

constexpr std::string_view CsvLineEnd = "\r\n";

// The figures of a row, written into a buffer of their own and appended at
// once. A field is its delimiter, then an integer or the shortest text that
// reads back as the same double (at most 24 characters).
class FigureFields {
public:
    explicit FigureFields(char delimiter) : m_delimiter(delimiter) {}

    template <typename Number> void add(Number value) {
        *m_end++ = m_delimiter;
        m_end = ToChars(m_end, m_text.data() + m_text.size(), value).ptr;
    }
    // The row's number, first, with no delimiter before it.
    void addRow(std::int64_t row) {
        m_end = std::to_chars(m_end, m_text.data() + m_text.size(), row).ptr;
    }
    void endLine() {
        for (const char c : CsvLineEnd)
            *m_end++ = c;
    }
    // Appends what the fields hold and starts again.
    void appendTo(std::string& out) {
        out.append(m_text.data(), static_cast<std::size_t>(m_end - m_text.data()));
        m_end = m_text.data();
    }

private:
    static constexpr std::size_t MostFieldLength = 25;
    // The fields, the row's number (at most 20 characters) and the line end.
    std::array<char, (CsvFigureColumns + 1) * MostFieldLength> m_text;
    char* m_end = m_text.data();
    char m_delimiter;
};

} // namespace

void appendCsvField(std::string& out, std::string_view field, char delimiter) {
    // A loop of its own: find_first_of would search the set of four for each
    // character (a C library call apiece on some platforms).
    const bool needsQuotes = std::any_of(field.begin(), field.end(), [delimiter](char c) {
        return c == delimiter || c == '"' || c == '\r' || c == '\n';
    });
    if (!needsQuotes) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendCsvHeader(std::string& out, char delimiter, const std::vector<std::string>& carried) {
    out.append("row");
    for (const std::string_view name : carried) {
        out.push_back(delimiter);
        appendCsvField(out, name, delimiter);
    }
    for (const CaseFigureColumn& column : CaseFigureColumns) {
        out.push_back(delimiter);
        out.append(column.name);
    }
    out.append(CsvLineEnd);
}

void appendCsvRow(std::string& out, char delimiter, std::int64_t row,
                  const std::vector<std::string>& carried, const AnalysisOptions& options,
                  const AnalysisResult& result) {
    // One append for the row's own text where nothing is carried, two more
    // around what is.
    FigureFields fields(delimiter);
    fields.addRow(row);
    if (!carried.empty()) {
        fields.appendTo(out);
        for (const std::string_view cell : carried) {
            out.push_back(delimiter);
            appendCsvField(out, cell, delimiter);
        }
    }
    ForEachCaseFigure(options, result, [&fields](auto figure) { fields.add(figure); });
    fields.endLine();
    fields.appendTo(out);
}

} // namespace korvessa
