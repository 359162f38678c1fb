/*
 * Reads a run's input once to check and plan it, then reads and scores it in parts.
 * RunPlanner::step goes through the header and the rows, resuming at m_next when the input had to
 * wait, and feeds PartStarts, which notes each part's position and row count. RunPartScorer::score
 * later opens a reader at such a position, lets PartReader fill a block and scores it. PartFill
 * decides when a part is full, both in planning and in reading.
 */
#include "core/batch/RunParts.h"

#include "core/batch/Columns.h"

namespace korvessa {

namespace {

std::size_t recordBytes(const CsvRecord& record) {
    std::size_t bytes = 0;
    // The extra byte per field makes empty cells count too: cells of 1 and 3 bytes give 2 + 4 = 6.
    for (const std::string& field : record.fields)
        bytes += field.size() + 1;
    return bytes;
}

} // namespace

bool PartFill::add(const CsvRecord& record) {
    ++m_rows;
    m_bytes += recordBytes(record);
    // The row is counted before the test, so it belongs to the part it fills: with limits of 3
    // rows and 10 bytes, two rows of 6 bytes reach 12 and end the part.
    return m_rows >= m_size.rows || m_bytes >= m_size.bytes;
}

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
        // The reader stands just past the record, so its position is where the next part starts.
        // m_anyScored already takes in this row, which lies before that part.
        m_next = RunPart{reader.position(), 0, m_anyScored};
        m_fill = PartFill(m_size);
    }

    std::vector<RunPart> finish() {
        // Rows left since the last cut make a shorter last part: 7 rows cut by 3 give 3, 3 and 1,
        // while 6 give no empty third part. The list is moved out, so call this once.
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

Result<RunPlan> planRun(InputSource& input, const RunChoices& choices,
                        const std::optional<PartSize>& parts, const PlanProgress& progress,
                        const PlanRows* rows) {
    RunPlanner planner(choices, parts, progress, rows);
    const Result<bool> planned = planner.step(input);
    if (!planned.ok())
        return planned.failure();
    if (!planned.value())
        return Failure{"the input ended before its end"};
    return planner.takePlan();
}

RunPlanner::RunPlanner(const RunChoices& choices, const std::optional<PartSize>& parts,
                       PlanProgress progress, const PlanRows* rows)
    : m_choices(choices), m_parts(parts), m_progress(std::move(progress)), m_rows(rows),
      m_showingRows(rows && rows->row) {}

RunPlanner::~RunPlanner() = default;

// The delimiter and the header, read from the input's start; false when the
// input must come further first.
Result<bool> RunPlanner::readHeader(InputSource& input, std::optional<CsvReader>& reader) {
    const Result<char> delimiter =
        m_choices.delimiter ? Result<char>(*m_choices.delimiter) : headerDelimiter(input);
    // Asked before the result is looked at: a header cut short by the end of what has come may
    // fail or suggest the wrong delimiter, so the outcome is dropped and the next step starts
    // again from offset 0.
    if (input.waiting())
        return false;
    if (!delimiter.ok())
        return delimiter.failure();
    const Result<void> rewound = input.rewind();
    if (!rewound.ok())
        return rewound.failure();
    reader.emplace(input, delimiter.value());
    Result<InputHeader> header = readHeaderRecord(*reader);
    if (input.waiting())
        return false;
    if (!header.ok())
        return header.failure();
    m_plan.delimiter = delimiter.value();
    m_plan.header = std::move(header).value();
    m_next = reader->position();
    if (m_rows && m_rows->header)
        m_rows->header(m_plan.header, m_plan.delimiter);
    // PartStarts keeps a reference to the columns inside m_plan, so the header has to be in place
    // there first.
    if (m_parts)
        m_starts = std::make_unique<PartStarts>(m_plan.header.columns, *m_choices.output,
                                                m_choices.decimalSeparator, *m_parts, m_next);
    m_headerRead = true;
    return true;
}

// Reads the rows after the header: their option cells and their CSV form
// are checked here, so that what stops the run is found before anything is
// written. A row whose reading met the end of what has come is read again at
// the next step, from its start.
Result<bool> RunPlanner::step(InputSource& input) {
    std::optional<CsvReader> reader;
    const std::uint64_t readFrom = resumeOffset();
    if (!m_headerRead) {
        const Result<bool> header = readHeader(input, reader);
        if (!header.ok() || !header.value())
            return header;
    } else {
        reader.emplace(input, m_plan.delimiter, m_next);
    }
    CsvRecord record;
    for (;;) {
        const Result<bool> read = reader->next(record);
        // A record met while waiting may be incomplete, so neither it nor a failure counts. m_next
        // still points at its start, and the callbacks below see the row once, when it is read
        // whole.
        if (input.waiting())
            return false;
        if (!read.ok())
            return read.failure();
        if (!read.value())
            break;
        const Result<AnalysisOptions> options = readOptions(record, m_plan.header.columns);
        if (!options.ok())
            return options.failure();
        if (m_starts)
            m_starts->row(record, *reader);
        if (m_showingRows)
            m_showingRows = m_rows->row(record, *reader);
        m_next = reader->position();
        ++m_plan.rows;
        // everyRows must not be zero, even with no tell set, since the remainder is taken first.
        if (m_plan.rows % m_progress.everyRows == 0 && m_progress.tell)
            m_progress.tell(m_plan.rows, readFrom + reader->bytesRead());
    }
    m_plan.prologue = m_choices.output->prologue(m_plan.header, m_plan.delimiter);
    if (m_starts)
        m_plan.parts = m_starts->finish();
    return true;
}

Result<bool> PartReader::read(CsvReader& reader, const PartSize& size, RowBlock& block) {
    for (;;) {
        const Result<bool> read = reader.next(m_record);
        if (!read.ok())
            return read.failure();
        if (!read.value())
            return true;
        const Result<bool> full = add(m_record, size, block);
        // A filled part answers false even when its last row was the input's last; the next call
        // then finds the end and adds no rows.
        if (!full.ok() || full.value())
            return full.ok() ? Result<bool>(false) : full.failure();
    }
}

Result<bool> PartReader::add(const CsvRecord& record, const PartSize& size, RowBlock& block) {
    Result<RowCase> row = m_rows.check(record);
    if (!row.ok())
        return row.failure();
    // Rejected rows go in and count towards the part as well, since their messages are written
    // from the block.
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
    // Only the row count limits this part, as the byte limit was already applied when the part was
    // planned.
    const Result<bool> read = parts.read(reader, PartSize{part.rows}, block);
    if (!read.ok())
        return read.failure();
    scoreBlock(block, ScoringSettings{choices.output, plan.delimiter, choices.decimalSeparator},
               &m_memo);
    block.rows.clear();
    return block;
}

} // namespace korvessa
