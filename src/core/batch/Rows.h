// The rows of a batch run's input as the worksheet checks them: the
// delimiter and the columns its header names, each row's options and scores,
// and the check of the whole input before anything is scored.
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
#include <functional>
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

// Told of each data row the check has read: the record, how many rows so far
// and the reader (how much it has read).
using RowChecked =
    std::function<void(const CsvRecord& record, std::int64_t rows, const CsvReader& reader)>;

// Reads the whole input once before anything is written: its header, the
// option cells of every row and its CSV form; what stops the run is found
// here.
Result<InputHeader> checkInput(InputSource& input, char delimiter, const RowChecked& rowChecked);

// Turns the rows of a run, in input order, into the cases to be scored.
class RowChecker {
public:
    // csv: the rows are for the --csv output (their carried cells are kept
    // rather than their notes). anyScoredBefore: rows before these, read by
    // another checker, gave a case to score.
    RowChecker(const Columns& columns, bool csv, bool anyScoredBefore = false)
        : m_columns(columns), m_csv(csv), m_anyScored(anyScoredBefore) {}

    // The row as it is to be scored, or skipped with the worksheet's message;
    // a failure for an option cell, which stops the run.
    Result<RowCase> check(const CsvRecord& record);

private:
    const Columns& m_columns;
    bool m_csv;
    bool m_anyScored;
};

} // namespace korvessa
