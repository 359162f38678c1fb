/*
 * Turns CSV records into cases ready for scoring, after finding the delimiter and the columns from
 * the header. Two outcomes are kept apart: a Failure from an option cell ends the run, while bad
 * scores or too many fields only fill row.rejection, and the row is skipped. RowChecker::check
 * ties the helpers together and must be given the rows in input order, because it remembers
 * whether an earlier row gave a case.
 */
#include "core/batch/Rows.h"

#include "core/batch/ConsoleText.h"
#include "core/batch/OutputKind.h"
#include "core/input/WorksheetFields.h"
#include "core/worksheet/Compute.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace korvessa {

namespace {

// An option cell: a whole number within its range; empty for the default.
struct OptionColumn {
    ColumnKind column;
    int lowest;
    int highest;
    int defaultValue;
};
constexpr AnalysisOptions DefaultOptions{};
constexpr OptionColumn CriterionColumn = {ColumnCriterion, 0, CriterionCount - 1,
                                          DefaultOptions.criterion.row()};
constexpr OptionColumn BasisColumn = {ColumnBasis, 0, 1,
                                      static_cast<int>(DefaultOptions.differenceBasis)};

// A column index below zero and a row too short for the column both read as empty, which gives
// options their defaults. The empty string is static because a reference to it is returned.
const std::string& cell(const CsvRecord& record, int field) {
    static const std::string empty;
    if (field < 0 || field >= static_cast<int>(record.fields.size()))
        return empty;
    return record.fields[field];
}

std::string recordName(const CsvRecord& record, const Columns& columns) {
    return rowName(record.line, cell(record, columns.id));
}

Result<int> readOption(const CsvRecord& record, const Columns& columns,
                       const OptionColumn& option) {
    const std::string_view text = trimBlanks(cell(record, columns.field[option.column]));
    if (text.empty())
        return option.defaultValue;
    // At most two digits reach from_chars, so the value can't exceed 99 or overflow. "01" reads as
    // 1, while "+1", "1.0" and "001" are refused before any parsing.
    const bool digitsOnly = text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) {
                                return c >= '0' && c <= '9';
                            });
    int value = -1;
    if (digitsOnly)
        std::from_chars(text.data(), text.data() + text.size(), value);
    if (digitsOnly && value >= option.lowest && value <= option.highest)
        return value;
    return Failure{recordName(record, columns) + ": " + std::string(ColumnNames[option.column]) +
                   " must be a whole number from " + std::to_string(option.lowest) + " to " +
                   std::to_string(option.highest) + ", not \"" + outsideText(text) + "\""};
}

Result<IndexScores> readScores(const CsvRecord& record, const Columns& columns) {
    std::array<std::string, IndexCount> texts;
    // Relies on the four score columns following one another from ColumnVc on, in the order of the
    // indexes.
    for (int i = 0; i < IndexCount; ++i)
        texts[i] = cell(record, columns.field[ColumnVc + i]);
    return checkScoreCells(texts);
}

// A row with more fields than the header has cells that belong to no column.
Result<void> checkFieldCount(const CsvRecord& record, std::size_t headerFields) {
    // A short row passes: with a header of 6 fields, a row of 5 has its last cell read as empty,
    // while a row of 7 is turned down.
    if (record.fields.size() <= headerFields)
        return {};
    return Failure{"the row has " + std::to_string(record.fields.size()) + " fields, the header " +
                   std::to_string(headerFields)};
}

} // namespace

Result<AnalysisOptions> readOptions(const CsvRecord& record, const Columns& columns) {
    const Result<int> criterion = readOption(record, columns, CriterionColumn);
    if (!criterion.ok())
        return criterion.failure();
    const Result<int> basis = readOption(record, columns, BasisColumn);
    if (!basis.ok())
        return basis.failure();
    AnalysisOptions options;
    options.criterion = Criterion(criterion.value());
    options.differenceBasis = static_cast<DifferenceBasis>(basis.value());
    return options;
}

Result<IndexScores> checkScoreCells(const std::array<std::string, IndexCount>& texts) {
    // The captions, made once rather than for every row.
    static const std::array<std::string, IndexCount> fieldNames = {
        ScoreFields[0].caption, ScoreFields[1].caption, ScoreFields[2].caption,
        ScoreFields[3].caption};
    const Result<IndexScores, FieldFailure> scores = CheckScoreTexts(texts, fieldNames);
    // Which field failed is dropped here; only the message goes on, made to fit one line.
    if (!scores.ok())
        return Failure{failureOnOneLine(scores.failure().failure)};
    return scores.value();
}

std::vector<std::string> notesLines(const std::string& cell) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\n" gives a (end 1, next start 3) and b (end 4, next start 5, the size), and the loop
    // ends without a further empty line. Two LFs in a row do give an empty line between them.
    while (start < cell.size()) {
        std::size_t end = cell.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = cell.size();
        lines.push_back(cell.substr(start, end - start));
        const bool crlf = end + 1 < cell.size() && cell[end] == '\r' && cell[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> carriedCells(const CsvRecord& record, const Columns& columns) {
    std::vector<std::string> cells;
    cells.reserve(columns.carried.size());
    for (const int field : columns.carried)
        cells.push_back(cell(record, field));
    return cells;
}

Result<char> headerDelimiter(InputSource& input) {
    char chosen = CsvDelimiters[0];
    std::size_t mostFields = 0;
    for (const char delimiter : CsvDelimiters) {
        const Result<std::vector<std::string>> header = readHeader(input, delimiter);
        if (!header.ok())
            return header.failure();
        if (namesScoreColumns(header.value()))
            return delimiter;
        // Strictly more, so the earlier delimiter wins a tie: splits into 1, 4 and 4 fields choose
        // the second.
        if (header.value().size() > mostFields) {
            chosen = delimiter;
            mostFields = header.value().size();
        }
    }
    return chosen;
}

Result<InputHeader> readHeaderRecord(CsvReader& reader) {
    InputHeader header;
    const Result<bool> read = reader.next(header.record);
    if (!read.ok())
        return read.failure();
    if (!read.value())
        return Failure{"the input has no header row (vc, pr, wm, ps are required)"};
    Result<Columns> columns = mapColumns(header.record.fields);
    if (!columns.ok())
        return columns.failure();
    header.columns = std::move(columns).value();
    return header;
}

Result<InputHeader> readInputHeader(InputSource& input, char delimiter) {
    const Result<void> rewound = input.rewind();
    if (!rewound.ok())
        return rewound.failure();
    CsvReader reader(input, delimiter);
    return readHeaderRecord(reader);
}

Result<RowCase> RowChecker::check(const CsvRecord& record) {
    const Columns& columns = m_columns;
    RowCase row;
    row.line = record.line;
    row.id = cell(record, columns.id);
    // Options come before the field count and the scores, so a bad option cell stops the run even
    // in a row that would otherwise be skipped.
    Result<AnalysisOptions> options = readOptions(record, columns);
    if (!options.ok())
        return options.failure();
    row.options = options.value();
    Result<void> fieldCount = checkFieldCount(record, columns.count);
    const Result<IndexScores> scores =
        fieldCount.ok() ? readScores(record, columns) : fieldCount.failure();
    // A rejected row returns before m_anyScored changes, so in a run that starts with a rejected
    // row the next good one still gets firstReport true, and those after it false.
    if (!scores.ok()) {
        row.rejection = scores.error();
        return row;
    }
    row.scores = scores.value();
    m_output.keepCells(row, record, columns);
    row.firstReport = !m_anyScored;
    m_anyScored = true;
    return row;
}

} // namespace korvessa
