/*
 * Turns checked rows into what a batch run writes, either as text reports or as CSV rows of
 * figures. A row passes through OutputKind::appendRow, which sends a rejection to the block's
 * messages, or analyses the scores and hands the result to the chosen kind's appendCase. keepCells
 * must have run on a row to be scored beforehand, since appendCase works from the row and no
 * longer sees the record. Neither kind holds fields, so one instance of each can be shared between
 * blocks.
 */
#include "core/batch/OutputKind.h"

#include "core/batch/ConsoleText.h"
#include "core/batch/CsvOutput.h"
#include "core/batch/Rows.h"
#include "core/input/WorksheetFields.h"
#include "core/report/Report.h"

namespace korvessa {

namespace {

void appendMessage(std::string& err, const std::string& name, std::string_view text) {
    err += ProgramName;
    err += ": ";
    err += name;
    err += text;
    err += '\n';
}

// What the results text holds before a report: nothing before the first one,
// and afterwards the end of the report before it, which always ends a line.
constexpr ResultsTextEnd NothingBefore{true, false};
constexpr ResultsTextEnd LineEndBefore{false, true};

class ReportOutput final : public OutputKind {
public:
    std::string prologue(const InputHeader&, char) const override { return {}; }
    // A notes index below zero or past the end of a short row leaves row.notesLines as it was.
    void keepCells(RowCase& row, const CsvRecord& record, const Columns& columns) const override {
        const int notes = columns.field[ColumnNotes];
        if (notes >= 0 && notes < static_cast<int>(record.fields.size()))
            row.notesLines = notesLines(record.fields[notes]);
    }
    // The report shows the chosen difference basis alone.
    bool needsBothBases() const override { return false; }
    // Growing the text report by report moved it and touched fresh pages
    // many times over.
    std::size_t roomFor(std::size_t rows) const override { return rows * TypicalReportSize; }
    void appendCase(std::string& out, const RowCase& row, const AnalysisResult& result,
                    const ScoringSettings& settings) const override {
        // firstReport speaks of the whole run, not of whether out is empty: a later part starts
        // with an empty out, yet its first report is laid out as following another, so that the
        // parts can be joined.
        AppendReportAfter(out, row.firstReport ? NothingBefore : LineEndBefore, result, row.options,
                          row.notesLines, NotesCaptionText, settings.decimalSeparator);
    }
};

class CsvFiguresOutput final : public OutputKind {
public:
    std::string prologue(const InputHeader& header, char delimiter) const override {
        std::string text;
        appendCsvHeader(text, delimiter, carriedCells(header.record, header.columns));
        return text;
    }
    void keepCells(RowCase& row, const CsvRecord& record, const Columns& columns) const override {
        // The prologue comes from the same carriedCells call on the header, so the cells line up
        // under their captions; a cell the row lacks keeps its place as an empty one.
        row.carried = carriedCells(record, columns);
    }
    bool needsBothBases() const override { return true; }
    std::size_t roomFor(std::size_t) const override { return 0; }
    void appendCase(std::string& out, const RowCase& row, const AnalysisResult& result,
                    const ScoringSettings& settings) const override {
        appendCsvRow(out, settings.delimiter, row.line, row.carried, row.options, result);
    }
};

} // namespace

void OutputKind::appendRow(RowBlock& block, const RowCase& row, const ScoringSettings& settings,
                           const AnalysisShortcuts& shortcuts) const {
    if (!row.rejection.empty()) {
        appendMessage(block.err, rowName(row.line, row.id), " skipped: " + row.rejection);
        ++block.skipped;
        return;
    }
    const AnalysisResult result = AnalyseScores(row.scores, row.options, shortcuts);
    appendCase(block.out, row, result, settings);
    // Warnings follow the results and don't stop the case from counting as scored.
    for (const Failure& warning : result.messages)
        appendMessage(block.err, rowName(row.line, row.id), ": " + failureOnOneLine(warning));
    ++block.scored;
}

const OutputKind& reportOutput() {
    static const ReportOutput kind;
    return kind;
}

const OutputKind& csvOutput() {
    static const CsvFiguresOutput kind;
    return kind;
}

} // namespace korvessa
