/*
 * Turns a block of checked rows into results text by handing each row in turn to the output kind
 * chosen in the settings, and supplies the row names, the summary and the separator check used
 * around that.
 */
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

Result<char> decimalSeparatorOf(std::string_view text) {
    // Text of any length but one becomes 0, which fails the printable test, so an empty string and
    // "ab" are refused without a check of their own. The unsigned type makes bytes from 128 up
    // fail the upper limit.
    const unsigned char c = text.size() == 1 ? static_cast<unsigned char>(text[0]) : 0;
    const bool printable = c > ' ' && c < 127;
    const bool partOfANumber = (c >= '0' && c <= '9') || c == '+' || c == '-';
    // The report prints "%" right after a number: "50%00%" could not be read.
    const bool partOfTheLayout = c == '%';
    if (printable && !partOfANumber && !partOfTheLayout)
        return static_cast<char>(c);
    return Failure{"the decimal separator must be one printable character other than a digit, "
                   "a sign, a blank or \"%\", not \"" +
                   outsideText(text) + "\""};
}

std::string summaryText(std::int64_t casesScored, std::int64_t rowsSkipped) {
    // Exactly one takes the singular, so zero gives "0 cases scored, 0 rows skipped".
    return std::to_string(casesScored) + (casesScored == 1 ? " case" : " cases") + " scored, " +
           std::to_string(rowsSkipped) + (rowsSkipped == 1 ? " row" : " rows") + " skipped";
}

} // namespace korvessa
