#include "core/batch/RunParts.h"

#include "core/batch/Columns.h"
#include "core/batch/CsvOutput.h"
#include "core/batch/Rows.h"

namespace korvessa {

namespace {

// How often the plan tells how far it has read.
constexpr std::int64_t RowsBetweenProgress = 4096;

// Notes where each part starts while the whole input is checked. Until a
// row gives a case to score, each row's scores are checked too, so that each
// part knows whether its first case is the run's first report.
class PartStarts {
public:
    PartStarts(const Columns& columns, const RunChoices& choices, std::int64_t rowsPerPart,
               CsvPosition first)
        : m_columns(columns), m_csv(choices.csv), m_decimalSeparator(choices.decimalSeparator),
          m_rowsPerPart(rowsPerPart) {
        m_next.start = first;
    }

    void row(const CsvRecord& record, const CsvReader& reader) {
        if (!m_anyScored)
            m_anyScored = givesACase(record);
        if (++m_next.rows == m_rowsPerPart) {
            m_parts.push_back(m_next);
            m_next = RunPart{reader.position(), 0, m_anyScored};
        }
    }

    std::vector<RunPart> finish() {
        if (m_next.rows > 0)
            m_parts.push_back(m_next);
        return std::move(m_parts);
    }

private:
    bool givesACase(const CsvRecord& record) const {
        RowChecker checker(m_columns, m_csv, m_decimalSeparator);
        const Result<RowCase> row = checker.check(record);
        return row.ok() && row.value().rejection.empty();
    }

    const Columns& m_columns;
    bool m_csv;
    char m_decimalSeparator;
    std::int64_t m_rowsPerPart;
    bool m_anyScored = false;
    RunPart m_next;
    std::vector<RunPart> m_parts;
};

// The header record, read from the input's start, and where the first row
// starts.
struct HeaderAndEnd {
    InputHeader header;
    CsvPosition end;
};

Result<HeaderAndEnd> headerOf(InputSource& input, char delimiter) {
    const Result<void> rewound = input.rewind();
    if (!rewound.ok())
        return rewound.failure();
    CsvReader reader(input, delimiter);
    Result<InputHeader> header = readHeaderRecord(reader);
    if (!header.ok())
        return header.failure();
    return HeaderAndEnd{std::move(header).value(), reader.position()};
}

} // namespace

Result<RunPlan> planRun(InputSource& input, const RunChoices& choices, std::int64_t rowsPerPart,
                        const PlanProgress& progress) {
    const Result<char> delimiter =
        choices.delimiter ? Result<char>(*choices.delimiter) : headerDelimiter(input);
    if (!delimiter.ok())
        return delimiter.failure();
    // The first part starts where the header ends, before the check reads on.
    const Result<HeaderAndEnd> header = headerOf(input, delimiter.value());
    if (!header.ok())
        return header.failure();
    const InputHeader& columns = header.value().header;
    PartStarts starts(columns.columns, choices, rowsPerPart < 1 ? 1 : rowsPerPart,
                      header.value().end);
    std::int64_t rowsRead = 0;
    const Result<InputHeader> checked =
        checkInput(input, delimiter.value(),
                   [&](const CsvRecord& record, std::int64_t rows, const CsvReader& reader) {
                       starts.row(record, reader);
                       rowsRead = rows;
                       if (rows % RowsBetweenProgress == 0)
                           progress(rows, reader.bytesRead());
                   });
    if (!checked.ok())
        return checked.failure();
    RunPlan plan;
    plan.delimiter = delimiter.value();
    plan.header = columns.record.fields;
    if (choices.csv)
        appendCsvHeader(plan.prologue, plan.delimiter,
                        carriedCells(columns.record, columns.columns));
    plan.parts = starts.finish();
    plan.rows = rowsRead;
    return plan;
}

Result<RowBlock> RunPartScorer::score(InputSource& input, const RunPlan& plan,
                                      const RunChoices& choices, const RunPart& part) {
    const Result<Columns> columns = mapColumns(plan.header);
    if (!columns.ok())
        return columns.failure();
    CsvReader reader(input, plan.delimiter, part.start);
    RowChecker checker(columns.value(), choices.csv, choices.decimalSeparator,
                       part.anyScoredBefore);
    RowBlock block;
    block.rows.reserve(static_cast<std::size_t>(part.rows));
    CsvRecord record;
    for (std::int64_t i = 0; i < part.rows; ++i) {
        const Result<bool> read = reader.next(record);
        if (!read.ok())
            return read.failure();
        if (!read.value())
            break;
        Result<RowCase> row = checker.check(record);
        if (!row.ok())
            return row.failure();
        block.rows.push_back(std::move(row).value());
    }
    scoreBlock(block, ScoringSettings{choices.csv, plan.delimiter, choices.decimalSeparator},
               &m_memo);
    block.rows.clear();
    return block;
}

} // namespace korvessa
