#include "core/batch/Columns.h"

#include "core/batch/ConsoleText.h"

#include <algorithm>
#include <optional>

namespace korvessa {

namespace {

std::optional<ColumnKind> columnKindOf(std::string_view normalName) {
    for (int kind = 0; kind < ColumnKinds; ++kind)
        if (ColumnNames[kind] == normalName)
            return static_cast<ColumnKind>(kind);
    return std::nullopt;
}

// The number of letters to insert, delete, replace or swap with a neighbour
// to turn a into b (optimal string alignment distance).
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::size_t columns = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return d[i * columns + j];
    };
    for (std::size_t i = 0; i <= a.size(); ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1);
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    return at(a.size(), b.size());
}

// Whether a name is one slip away from one of ours: a letter or two of a
// longer name; a letter left out, added or swapped with its neighbour for a
// two-letter score column (a replaced letter would make "nr" a slip of
// "pr").
bool slipOf(std::string_view normalName, std::string_view ours, std::size_t distance) {
    if (ours.size() > 2)
        return distance <= 2;
    const bool swapped =
        normalName.size() == 2 && normalName[0] == ours[1] && normalName[1] == ours[0];
    return distance == 1 && (normalName.size() != ours.size() || swapped);
}

// The column of ours that a name not quite ours was probably meant to be.
std::optional<ColumnKind> meantColumn(std::string_view normalName) {
    constexpr std::size_t LongestName = 9; // "criterion"
    if (normalName.size() > LongestName + 2)
        return std::nullopt;
    std::optional<ColumnKind> nearest;
    std::size_t nearestDistance = 0;
    for (int kind = 0; kind < ColumnKinds; ++kind) {
        const std::size_t distance = editDistance(normalName, ColumnNames[kind]);
        if (slipOf(normalName, ColumnNames[kind], distance) &&
            (!nearest || distance < nearestDistance)) {
            nearest = static_cast<ColumnKind>(kind);
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// A loop of its own: find_first_not_of would search the set of two for each
// character (a C library call apiece on some platforms), for every cell.
std::string_view trimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && IsBlank(text[first]))
        ++first;
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

std::string normalColumnName(std::string_view name) {
    std::string normal(trimBlanks(name));
    for (char& c : normal)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return normal;
}

bool namesScoreColumns(const std::vector<std::string>& header) {
    for (int kind = 0; kind < ScoreColumns; ++kind) {
        const auto named = [&](const std::string& name) {
            return normalColumnName(name) == ColumnNames[kind];
        };
        if (std::none_of(header.begin(), header.end(), named))
            return false;
    }
    return true;
}

Result<Columns> mapColumns(const std::vector<std::string>& header) {
    Columns columns;
    columns.field.fill(-1);
    columns.count = header.size();
    for (int field = 0; field < static_cast<int>(header.size()); ++field) {
        const std::string name = normalColumnName(header[field]);
        const std::optional<ColumnKind> kind = columnKindOf(name);
        if (kind && columns.field[*kind] >= 0)
            return Failure{"column \"" + name + "\" appears twice in the header"};
        if (kind) {
            columns.field[*kind] = field;
            continue;
        }
        if (const std::optional<ColumnKind> meant = meantColumn(name))
            return Failure{"column \"" + outsideText(header[field]) +
                           "\" is not known; did you mean \"" + std::string(ColumnNames[*meant]) +
                           "\"?"};
        columns.carried.push_back(field);
        if (name == IdColumnName && columns.id < 0)
            columns.id = field;
    }
    for (int kind = 0; kind < ScoreColumns; ++kind)
        if (columns.field[kind] < 0)
            return Failure{"the header has no column \"" + std::string(ColumnNames[kind]) +
                           "\" (vc, pr, wm and ps are required)"};
    return columns;
}

} // namespace korvessa
