// Scoring blocks of rows: the part of a run that threads share out. The
// reading thread has checked each row (RowCase); scoring a block gives its
// results text and its messages, the same whichever thread scores it.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/common/Result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvessa {

// One data row as the reading thread leaves it to be scored.
struct RowCase {
    std::int64_t line = 0;
    std::string id;        // the row's cell of the id column, if any
    std::string rejection; // why the row is skipped (on one line); empty when it is scored
    std::array<double, IndexCount> scores{};
    AnalysisOptions options;
    std::vector<std::string> notesLines; // for the report
    std::vector<std::string> carried;    // for --csv
    bool firstReport = false;            // no separator before the first report of a run
};

// Rows and, once they are scored, what they give.
struct RowBlock {
    std::vector<RowCase> rows;
    std::string out; // the results text of the rows
    std::string err; // the messages about them, one a line
    std::int64_t scored = 0;
    std::int64_t skipped = 0;
};

class OutputKind;
const OutputKind& reportOutput();

struct ScoringSettings {
    const OutputKind* output = &reportOutput(); // OutputKind.h
    char delimiter = ',';                       // of the --csv output
    char decimalSeparator = '.';                // of the report
};

// Scores the rows of the block in order, as the output kind writes them,
// with NormalCdf's results from the run's memo (which every scoring thread
// shares) when there is one. The analysis's warnings (such as that of an
// integration) are reported against their row.
void scoreBlock(RowBlock& block, const ScoringSettings& settings, NormalCdfMemo* memo);

// A decimal separator for the report: one printable character that cannot be
// taken for part of a number or of the report's layout (not a digit, a sign,
// a blank or a control character).
Result<char> decimalSeparatorOf(std::string_view text);

// A row as messages name it: "row 12", or "row 12 (id P-0031)".
std::string rowName(std::int64_t line, std::string_view id);

// What a run gave: "12 cases scored, 1 row skipped".
std::string summaryText(std::int64_t casesScored, std::int64_t rowsSkipped);

} // namespace korvessa
