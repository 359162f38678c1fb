#include "core/batch/Scoring.h"

#include "core/batch/ConsoleText.h"
#include "core/batch/CsvOutput.h"
#include "core/input/WorksheetFields.h"
#include "core/report/Report.h"

namespace korvessa {

namespace {

// What the results text holds before a report: nothing before the first one,
// and afterwards the end of the report before it, which always ends a line.
constexpr ResultsTextEnd NothingBefore{true, false};
constexpr ResultsTextEnd LineEndBefore{false, true};

void appendMessage(std::string& err, const std::string& name, std::string_view text) {
    err += ProgramName;
    err += ": ";
    err += name;
    err += text;
    err += '\n';
}

void scoreRow(RowBlock& block, const RowCase& row, const ScoringSettings& settings,
              const AnalysisShortcuts& shortcuts) {
    if (!row.rejection.empty()) {
        appendMessage(block.err, rowName(row.line, row.id), " skipped: " + row.rejection);
        ++block.skipped;
        return;
    }
    const AnalysisResult result = AnalyseScores(row.scores, row.options, shortcuts);
    if (settings.csv) {
        appendCsvRow(block.out, settings.delimiter, row.line, row.carried, row.options, result);
    } else {
        AppendReportAfter(block.out, row.firstReport ? NothingBefore : LineEndBefore, result,
                          row.options, row.notesLines, NotesCaptionText, settings.decimalSeparator);
    }
    for (const Failure& warning : result.messages)
        appendMessage(block.err, rowName(row.line, row.id), ": " + failureOnOneLine(warning));
    ++block.scored;
}

} // namespace

void scoreBlock(RowBlock& block, const ScoringSettings& settings, NormalCdfMemo* memo) {
    // Room for the block's reports at once: growing the text report by
    // report moved it and touched fresh pages many times over.
    if (!settings.csv)
        block.out.reserve(block.rows.size() * TypicalReportSize);
    // The report shows the chosen difference basis alone; --csv shows both.
    AnalysisShortcuts shortcuts;
    shortcuts.memo = memo;
    shortcuts.chosenBasisOnly = !settings.csv;
    for (const RowCase& row : block.rows)
        scoreRow(block, row, settings, shortcuts);
}

std::string rowName(std::int64_t line, std::string_view id) {
    std::string name = "row " + std::to_string(line);
    if (!id.empty())
        name += " (id " + outsideText(id) + ")";
    return name;
}

Result<char> decimalSeparatorOf(std::string_view text) {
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
    return std::to_string(casesScored) + (casesScored == 1 ? " case" : " cases") + " scored, " +
           std::to_string(rowsSkipped) + (rowsSkipped == 1 ? " row" : " rows") + " skipped";
}

} // namespace korvessa
