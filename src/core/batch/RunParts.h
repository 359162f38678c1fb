// A batch run split into parts that are scored apart, by workers that share
// no memory (each with its own copy of the program), and whose results and
// messages, put together in order, are those of the whole run.
//
// The plan reads the whole input once, as the run's check does, and notes
// where every part starts; each part is then read from there on its own.
#pragma once

#include "core/batch/Csv.h"
#include "core/batch/InputSource.h"
#include "core/batch/Scoring.h"
#include "core/common/Result.h"
#include "core/distribution/NormalCdfMemo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvessa {

struct RunPart {
    CsvPosition start;
    std::int64_t rows = 0;
    // Whether a row before the part gave a case to score (the first report
    // of a run has nothing before it).
    bool anyScoredBefore = false;
};

struct RunPlan {
    char delimiter = ',';
    // The header's fields, from which each part finds the columns again.
    std::vector<std::string> header;
    // What the results start with before any part: the --csv header row.
    std::string prologue;
    std::vector<RunPart> parts;
    std::int64_t rows = 0;
};

struct RunChoices {
    bool csv = false;
    std::optional<char> delimiter; // unset: the one the header uses
    char decimalSeparator = '.';   // of the report
};

// Told now and then how far the plan has read: rows and bytes.
using PlanProgress = std::function<void(std::int64_t rows, std::uint64_t bytesRead)>;

// Checks the whole input and splits its rows into parts of rowsPerPart
// rows; a failure is what stops the run (nothing is to be written then).
Result<RunPlan> planRun(InputSource& input, const RunChoices& choices, std::int64_t rowsPerPart,
                        const PlanProgress& progress);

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
