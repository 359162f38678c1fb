// The columns of the batch command's input, found by the names of the
// header row: the score and option columns it reads, the columns it carries
// through to the --csv output unchanged, and the identifier that names rows.
#pragma once

#include "core/common/Result.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korvessa {

// The four score columns come first, in Index order.
enum ColumnKind {
    ColumnVc,
    ColumnPr,
    ColumnWm,
    ColumnPs,
    ColumnCriterion,
    ColumnBasis,
    ColumnNotes
};
inline constexpr int ColumnKinds = 7;
inline constexpr int ScoreColumns = 4;
inline constexpr std::array<std::string_view, ColumnKinds> ColumnNames = {
    "vc", "pr", "wm", "ps", "criterion", "basis", "notes"};
// The column whose cells name the rows in messages.
inline constexpr std::string_view IdColumnName = "id";

struct Columns {
    // The field of each column kind, -1 when the header lacks it.
    std::array<int, ColumnKinds> field{};
    // The fields of every other column, in input order.
    std::vector<int> carried;
    // The field of the first column named id, -1 when there is none.
    int id = -1;
    // The number of fields of the header.
    std::size_t count = 0;
};

// A cell or a column name without the blanks and tabs around it.
std::string_view trimBlanks(std::string_view text);

// A column name as it is compared: without surrounding blanks, in lower case.
std::string normalColumnName(std::string_view name);

// Whether the header names the four score columns.
bool namesScoreColumns(const std::vector<std::string>& header);

// Finds the columns of the header. A column named like one of ours twice, a
// name that is one of ours but for a letter or two (for the two-letter score
// columns: a letter left out, added, or the two swapped), and a header
// without the score columns are errors.
Result<Columns> mapColumns(const std::vector<std::string>& header);

} // namespace korvessa
