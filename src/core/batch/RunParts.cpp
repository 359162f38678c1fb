#include "core/batch/RunParts.h"

#include "core/batch/Columns.h"

namespace korvessa {

namespace {

std::size_t recordBytes(const CsvRecord& record) {
    std::size_t bytes = 0;
    for (const std::string& field : record.fields)
        bytes += field.size() + 1;
    return bytes;
}

} // namespace

bool PartFill::add(const CsvRecord& record) {
    ++m_rows;
    m_bytes += recordBytes(record);
    return m_rows >= m_size.rows || m_bytes >= m_size.bytes;
}

namespace {

// Notes where each part starts while the whole input is checked. Until a
// row gives a case to score, each row's scores are checked too, so that each
// part knows whether its first case is the run's first report.
class PartStarts {
public:
    PartStarts(const Columns& columns, const OutputKind& output, char decimalSeparator,
               const PartSize& size, CsvPosition first)
        : m_columns(columns), m_output(output), m_decimalSeparator(decimalSeparator), m_size(size),
          m_fill(size) {
        m_next.start = first;
    }

    void row(const CsvRecord& record, const CsvReader& reader) {
        if (!m_anyScored)
            m_anyScored = givesACase(record);
        if (!m_fill.add(record))
            return;
        m_next.rows = m_fill.rows();
        m_parts.push_back(m_next);
        m_next = RunPart{reader.position(), 0, m_anyScored};
        m_fill = PartFill(m_size);
    }

    std::vector<RunPart> finish() {
        if (m_fill.rows() > 0) {
            m_next.rows = m_fill.rows();
            m_parts.push_back(m_next);
        }
        return std::move(m_parts);
    }

private:
    bool givesACase(const CsvRecord& record) const {
        RowChecker checker(m_columns, m_output, m_decimalSeparator);
        const Result<RowCase> row = checker.check(record);
        return row.ok() && row.value().rejection.empty();
    }

    const Columns& m_columns;
    const OutputKind& m_output;
    char m_decimalSeparator;
    PartSize m_size;
    PartFill m_fill;
    bool m_anyScored = false;
    RunPart m_next;
    std::vector<RunPart> m_parts;
};

// Reads the rows after the header: their option cells and their CSV form
// are checked here, so that what stops the run is found before anything is
// written.
Result<std::int64_t> checkRows(CsvReader& reader, const Columns& columns,
                               std::optional<PartStarts>& starts, const PlanProgress& progress,
                               const PlanRows* shown) {
    CsvRecord record;
    bool showing = shown && shown->row;
    for (std::int64_t rows = 0;; ++rows) {
        const Result<bool> read = reader.next(record);
        if (!read.ok())
            return read.failure();
        if (!read.value())
            return rows;
        const Result<AnalysisOptions> options = readOptions(record, columns);
        if (!options.ok())
            return options.failure();
        if (starts)
            starts->row(record, reader);
        if (showing)
            showing = shown->row(record, reader);
        if ((rows + 1) % progress.everyRows == 0 && progress.tell)
            progress.tell(rows + 1, reader.bytesRead());
    }
}

} // namespace

Result<RunPlan> planRun(InputSource& input, const RunChoices& choices,
                        const std::optional<PartSize>& parts, const PlanProgress& progress,
                        const PlanRows* rows) {
    const Result<char> delimiter =
        choices.delimiter ? Result<char>(*choices.delimiter) : headerDelimiter(input);
    if (!delimiter.ok())
        return delimiter.failure();
    const Result<void> rewound = input.rewind();
    if (!rewound.ok())
        return rewound.failure();
    CsvReader reader(input, delimiter.value());
    Result<InputHeader> header = readHeaderRecord(reader);
    if (!header.ok())
        return header.failure();
    RunPlan plan;
    plan.delimiter = delimiter.value();
    plan.header = std::move(header).value();
    if (rows && rows->header)
        rows->header(plan.header, plan.delimiter);
    std::optional<PartStarts> starts;
    if (parts)
        starts.emplace(plan.header.columns, *choices.output, choices.decimalSeparator, *parts,
                       reader.position());
    const Result<std::int64_t> checked =
        checkRows(reader, plan.header.columns, starts, progress, rows);
    if (!checked.ok())
        return checked.failure();
    plan.rows = checked.value();
    plan.prologue = choices.output->prologue(plan.header, plan.delimiter);
    if (starts)
        plan.parts = starts->finish();
    return plan;
}

Result<bool> PartReader::read(CsvReader& reader, const PartSize& size, RowBlock& block) {
    for (;;) {
        const Result<bool> read = reader.next(m_record);
        if (!read.ok())
            return read.failure();
        if (!read.value())
            return true;
        const Result<bool> full = add(m_record, size, block);
        if (!full.ok() || full.value())
            return full.ok() ? Result<bool>(false) : full.failure();
    }
}

Result<bool> PartReader::add(const CsvRecord& record, const PartSize& size, RowBlock& block) {
    Result<RowCase> row = m_rows.check(record);
    if (!row.ok())
        return row.failure();
    block.rows.push_back(std::move(row).value());
    if (!m_fill)
        m_fill.emplace(size);
    const bool full = m_fill->add(record);
    if (full)
        m_fill.reset();
    return full;
}

Result<RowBlock> RunPartScorer::score(InputSource& input, const RunPlan& plan,
                                      const RunChoices& choices, const RunPart& part) {
    CsvReader reader(input, plan.delimiter, part.start);
    PartReader parts(plan.header.columns, *choices.output, choices.decimalSeparator,
                     part.anyScoredBefore);
    RowBlock block;
    block.rows.reserve(static_cast<std::size_t>(part.rows));
    const Result<bool> read = parts.read(reader, PartSize{part.rows}, block);
    if (!read.ok())
        return read.failure();
    scoreBlock(block, ScoringSettings{choices.output, plan.delimiter, choices.decimalSeparator},
               &m_memo);
    block.rows.clear();
    return block;
}

} // namespace korvessa
