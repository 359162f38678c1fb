// The rows of a batch run's input as the worksheet checks them: the
// delimiter and the columns its header names, and each row's options and
// scores.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/batch/Columns.h"
#include "core/batch/Csv.h"
#include "core/batch/InputSource.h"
#include "core/batch/Scoring.h"
#include "core/common/Result.h"
#include "core/worksheet/Compute.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvessa {

// The header of the input and the columns it names.
struct InputHeader {
    CsvRecord record;
    Columns columns;
};

// The delimiter of the input: the first that splits the header into fields
// that name the four score columns; failing that, the one that splits it into
// the most fields (the first of equals), so that messages about the header
// name its columns.
Result<char> headerDelimiter(InputSource& input);

// Reads the header record and finds its columns.
Result<InputHeader> readHeaderRecord(CsvReader& reader);

// The criterion and basis cells of a row: whole numbers within their ranges,
// empty for the defaults.
Result<AnalysisOptions> readOptions(const CsvRecord& record, const Columns& columns);

// The four score cells of a row (VC, PR, WM, PS) checked as the worksheet's
// Compute checks its fields, the captions of its labels naming them: the
// scores, or the text the worksheet would show, on one line.
Result<IndexScores> checkScoreCells(const std::array<std::string, IndexCount>& texts);

// A notes cell (or any text of notes) as the report's notes lines: lines
// separated by CR, LF or CR LF; a line end at the very end starts no
// further line; an empty cell gives none.
std::vector<std::string> notesLines(const std::string& cell);

// The row's cells of the columns carried through to the --csv output.
std::vector<std::string> carriedCells(const CsvRecord& record, const Columns& columns);

// Reads the header record from the input's start.
Result<InputHeader> readInputHeader(InputSource& input, char delimiter);

class OutputKind;

// Turns the rows of a run, in input order, into the cases to be scored.
class RowChecker {
public:
    // output: what the rows are scored for (it keeps what it needs of their
    // cells). anyScoredBefore: rows before these, read by another checker,
    // gave a case to score.
    RowChecker(const Columns& columns, const OutputKind& output, bool anyScoredBefore = false)
        : m_columns(columns), m_output(output), m_anyScored(anyScoredBefore) {}

    // The row as it is to be scored, or skipped with the worksheet's message;
    // a failure for an option cell, which stops the run.
    Result<RowCase> check(const CsvRecord& record);

private:
    const Columns& m_columns;
    const OutputKind& m_output;
    bool m_anyScored;
};

} // namespace korvessa
