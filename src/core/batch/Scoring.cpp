#include "core/batch/Scoring.h"

#include "core/batch/ConsoleText.h"
#include "core/batch/OutputKind.h"

namespace korvessa {

void scoreBlock(RowBlock& block, const ScoringSettings& settings, NormalCdfMemo* memo) {
    const OutputKind& output = *settings.output;
    block.out.reserve(output.roomFor(block.rows.size()));
    AnalysisShortcuts shortcuts;
    shortcuts.memo = memo;
    shortcuts.chosenBasisOnly = !output.needsBothBases();
    for (const RowCase& row : block.rows)
        output.appendRow(block, row, settings, shortcuts);
}

std::string rowName(std::int64_t line, std::string_view id) {
    std::string name = "row " + std::to_string(line);
    if (!id.empty())
        name += " (id " + outsideText(id) + ")";
    return name;
}

std::string summaryText(std::int64_t casesScored, std::int64_t rowsSkipped) {
    return std::to_string(casesScored) + (casesScored == 1 ? " case" : " cases") + " scored, " +
           std::to_string(rowsSkipped) + (rowsSkipped == 1 ? " row" : " rows") + " skipped";
}

} // namespace korvessa
