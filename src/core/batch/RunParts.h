// A batch run as the command and the page's workers both run it: a plan
// that reads the whole input once before anything is written (its
// delimiter, header and prologue, and every option cell), then the rows read
// and scored in parts, whose results and messages, put together in order,
// are those of the whole run. One rule cuts the parts (PartSize): the
// command's reading thread cuts them as it reads and hands them to its
// scoring threads; for the page's workers, which share no memory (each has
// its own copy of the program), the plan notes where each part starts, and
// each worker reads its own from there.
#pragma once

#include "core/batch/Csv.h"
#include "core/batch/InputSource.h"
#include "core/batch/OutputKind.h"
#include "core/batch/Rows.h"
#include "core/batch/Scoring.h"
#include "core/common/Result.h"
#include "core/distribution/NormalCdfMemo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvessa {

struct RunChoices {
    const OutputKind* output = &reportOutput();
    std::optional<char> delimiter; // unset: the one the header uses
    char decimalSeparator = '.';   // of the report
};

// How much a part holds: at most `rows` rows, fewer where they reach `bytes`
// bytes of cells (the row that reaches them ends the part).
struct PartSize {
    std::int64_t rows = 1;
    std::size_t bytes = SIZE_MAX;
};

// How full a part being read or noted is.
class PartFill {
public:
    explicit PartFill(const PartSize& size) : m_size(size) {}

    // Counts a row in; whether the part is then full.
    bool add(const CsvRecord& record);
    std::int64_t rows() const { return m_rows; }

private:
    PartSize m_size;
    std::int64_t m_rows = 0;
    std::size_t m_bytes = 0;
};

struct RunPart {
    CsvPosition start;
    std::int64_t rows = 0;
    // Whether a row before the part gave a case to score (the first report
    // of a run has nothing before it).
    bool anyScoredBefore = false;
};

struct RunPlan {
    char delimiter = ',';
    InputHeader header;
    // What the results start with before any part: the output kind's
    // prologue.
    std::string prologue;
    // Where each part starts, when the plan was asked to note them.
    std::vector<RunPart> parts;
    std::int64_t rows = 0;
};

// Told every `everyRows` rows how far the plan has read: rows and bytes.
struct PlanProgress {
    std::int64_t everyRows = 1;
    std::function<void(std::int64_t rows, std::uint64_t bytesRead)> tell;
};

// What a caller does with the rows as the plan reads them, so that they need
// not be read again (the command scores the first rows on its other threads
// while the rest are checked): told the header and the delimiter once they
// are read, then each data row once its option cells are checked, with the
// reader just past it, until it answers that it takes no more rows.
struct PlanRows {
    std::function<void(const InputHeader& header, char delimiter)> header;
    std::function<bool(const CsvRecord& record, const CsvReader& reader)> row;
};

// Checks the whole input and, when parts are given a size, notes where each
// starts; a failure is what stops the run (nothing is to be written then).
// The input never waits. rows, when given, is shown the rows as they are
// checked.
Result<RunPlan> planRun(InputSource& input, const RunChoices& choices,
                        const std::optional<PartSize>& parts, const PlanProgress& progress,
                        const PlanRows* rows = nullptr);

class PartStarts;

// The plan made step by step as the input comes, for a reader that cannot
// wait for it: each step reads on as far as the input has come (until it
// says it is waiting) and stops after the last row read whole, which the
// next step reads on from. Planned in one step, an input that never waits
// gives planRun's plan; in many, the same plan, its progress told at the
// same rows.
class RunPlanner {
public:
    // rows, when given (and outliving the planner), is shown the rows as they
    // are checked.
    RunPlanner(const RunChoices& choices, const std::optional<PartSize>& parts,
               PlanProgress progress, const PlanRows* rows = nullptr);
    ~RunPlanner();
    RunPlanner(const RunPlanner&) = delete;
    RunPlanner& operator=(const RunPlanner&) = delete;

    // Reads on; input holds the run's input from resumeOffset() on. True
    // once the plan is made (takePlan() gives it), false when the input must
    // come further first; a failure is what stops the run.
    Result<bool> step(InputSource& input);
    // Where the next step reads from: the bytes before it are not read again.
    std::uint64_t resumeOffset() const { return m_headerRead ? m_next.offset : 0; }
    RunPlan takePlan() { return std::move(m_plan); }

private:
    Result<bool> readHeader(InputSource& input, std::optional<CsvReader>& reader);

    RunChoices m_choices;
    std::optional<PartSize> m_parts;
    PlanProgress m_progress;
    const PlanRows* m_rows;
    bool m_showingRows;
    RunPlan m_plan;
    bool m_headerRead = false;
    // Where the row after the last one read whole starts.
    CsvPosition m_next;
    std::unique_ptr<PartStarts> m_starts;
};

// Reads the rows of a run's parts in turn, from where a reader stands.
class PartReader {
public:
    // decimalSeparator: of the messages about rows.
    PartReader(const Columns& columns, const OutputKind& output, char decimalSeparator,
               bool anyScoredBefore = false)
        : m_rows(columns, output, decimalSeparator, anyScoredBefore) {}

    // Reads the rows of the next part into block.rows: as many as its size
    // lets it hold, or those left. Whether the input has ended (the part may
    // then be short, or empty); a failure (a read, an option cell) stops the
    // run.
    Result<bool> read(CsvReader& reader, const PartSize& size, RowBlock& block);
    // Adds a row read elsewhere to block.rows, as read() would have: whether
    // the part is then full (the next row starts another). A failure (an
    // option cell) stops the run.
    Result<bool> add(const CsvRecord& record, const PartSize& size, RowBlock& block);

private:
    RowChecker m_rows;
    CsvRecord m_record;
    // How full the part being filled is (none: the next row starts one).
    std::optional<PartFill> m_fill;
};

// Scores parts of plans one after another, as a worker does: the parts share
// a memo of NormalCdf's results, as the threads of the command share one.
class RunPartScorer {
public:
    // Scores one part of the plan. input holds the run's input from the
    // part's start on. The results and messages are those of its rows in the
    // whole run; a failure (the input could not be read) stops the run.
    Result<RowBlock> score(InputSource& input, const RunPlan& plan, const RunChoices& choices,
                           const RunPart& part);

private:
    // 2^18 places, 4 MB: a worker has a memory of its own, and several
    // workers share out a run.
    static constexpr int MemoPlaceBits = 18;

    NormalCdfMemo m_memo{MemoPlaceBits};
};

} // namespace korvessa
