#include "batch/Batch.h"

#include "Metrics_Papers/Dialogs.h"
#include "Metrics_Papers/ModuleStrings.h"
#include "Metrics_Papers/NumericInput.h"
#include "Metrics_Papers/RegionalSettings.h"
#include "Metrics_Papers/WorksheetFields.h"
#include "ProgramIdentity.h"
#include "analysis/Analysis.h"
#include "batch/Columns.h"
#include "batch/CommandLine.h"
#include "batch/ConsoleDialogs.h"
#include "batch/ConsoleText.h"
#include "batch/Csv.h"
#include "batch/CsvOutput.h"
#include "batch/OutputFile.h"
#include "report/Report.h"

#include <array>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {

constexpr const char* ProgramName = "korvessa-batch";
constexpr const char* StandardOutputFailure = "cannot write standard output";

// An option cell: a whole number within its range; empty for the default.
struct OptionColumn {
    ColumnKind column;
    int lowest;
    int highest;
    int defaultValue;
};
constexpr AnalysisOptions DefaultOptions{};
constexpr OptionColumn CriterionColumn = {ColumnCriterion, 0, CriterionCount - 1,
                                          DefaultOptions.criterion};
constexpr OptionColumn BasisColumn = {ColumnBasis, 0, 1, DefaultOptions.differenceBasis};

// One data row of the input whose options have been read.
struct BatchCase {
    const CsvRecord* record;
    AnalysisOptions options;
};

const std::string& cell(const CsvRecord& record, int field) {
    static const std::string empty;
    if (field < 0 || field >= static_cast<int>(record.fields.size()))
        return empty;
    return record.fields[field];
}

// A row as messages name it: by its line, and by its identifier when the
// input has an id column and the row's cell is not empty.
std::string rowName(const CsvRecord& record, const Columns& columns) {
    std::string name = "row " + std::to_string(record.line);
    const std::string& id = cell(record, columns.id);
    if (!id.empty())
        name += " (id " + outsideText(id) + ")";
    return name;
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

Result<int> readOption(const CsvRecord& record, const Columns& columns,
                       const OptionColumn& option) {
    const std::string_view text = trimBlanks(cell(record, columns.field[option.column]));
    if (text.empty())
        return option.defaultValue;
    const bool digitsOnly =
        text.size() <= 2 && text.find_first_not_of("0123456789") == std::string_view::npos;
    const int value = digitsOnly ? std::stoi(std::string(text)) : -1;
    if (digitsOnly && value >= option.lowest && value <= option.highest)
        return value;
    return Failure{rowName(record, columns) + ": " + std::string(ColumnNames[option.column]) +
                   " must be a whole number from " + std::to_string(option.lowest) + " to " +
                   std::to_string(option.highest) + ", not \"" + outsideText(text) + "\""};
}

Result<AnalysisOptions> readOptions(const CsvRecord& record, const Columns& columns) {
    const Result<int> criterion = readOption(record, columns, CriterionColumn);
    if (!criterion.ok())
        return criterion.failure();
    const Result<int> basis = readOption(record, columns, BasisColumn);
    if (!basis.ok())
        return basis.failure();
    AnalysisOptions options;
    options.criterion = criterion.value();
    options.differenceBasis = basis.value();
    return options;
}

// Reads the options of every data row; a bad one stops the command.
Result<std::vector<BatchCase>> readCases(const std::vector<CsvRecord>& records,
                                         const Columns& columns) {
    std::vector<BatchCase> cases;
    cases.reserve(records.size());
    for (std::size_t i = 1; i < records.size(); ++i) {
        const Result<AnalysisOptions> options = readOptions(records[i], columns);
        if (!options.ok())
            return options.failure();
        cases.push_back({&records[i], options.value()});
    }
    return cases;
}

// The first message the core showed, on one line.
std::string takeMessage(ConsoleDialogs& console) {
    const std::vector<std::string> messages = console.takeMessages();
    return messages.empty() ? std::string("rejected") : messageOnOneLine(messages.front());
}

using Scores = std::array<double, IndexCount>;

// Parses and checks the four scores as the worksheet's Compute does; a
// rejection carries the text the worksheet would show.
Result<Scores> readScores(const CsvRecord& record, const Columns& columns,
                          ConsoleDialogs& console) {
    Scores scores{};
    for (int i = 0; i < IndexCount; ++i) {
        const ScoreField& field = ScoreFields[i];
        const std::string fieldName = field.caption;
        const double value = ParseField(cell(record, columns.field[ColumnVc + i]), fieldName);
        if (InputError || !field.checkRange(fieldName, value))
            return Failure{takeMessage(console)};
        scores[i] = value;
    }
    return scores;
}

// A row with more fields than the header has cells that belong to no column.
Result<void> checkFieldCount(const CsvRecord& record, std::size_t headerFields) {
    if (record.fields.size() <= headerFields)
        return {};
    return Failure{"the row has " + std::to_string(record.fields.size()) + " fields, the header " +
                   std::to_string(headerFields)};
}

// The notes cell as notes lines: a line end at the very end starts no
// further line; an empty cell gives none.
std::vector<std::string> notesLines(const std::string& cell) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < cell.size()) {
        std::size_t end = cell.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = cell.size();
        lines.push_back(cell.substr(start, end - start));
        const bool crlf = end + 1 < cell.size() && cell[end] == '\r' && cell[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

Result<void> flushStandardOutput(std::ostream& out) {
    out.flush();
    if (!out)
        return Failure{StandardOutputFailure};
    return {};
}

// Where the results go as they are made: standard output, or a file that
// replaces the one named by -o once everything has been written.
class OutputSink {
public:
    OutputSink(const std::string& outputPath, std::ostream& out) : m_out(out) {
        if (!outputPath.empty())
            m_file = std::make_unique<ReplacementFile>(outputPath);
    }

    Result<void> open() { return m_file ? m_file->open() : Result<void>(); }

    Result<void> write(std::string_view data) {
        if (m_file)
            return m_file->write(data);
        m_out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!m_out)
            return Failure{StandardOutputFailure};
        return {};
    }

    Result<void> finish() { return m_file ? m_file->commit() : flushStandardOutput(m_out); }

private:
    std::ostream& m_out;
    std::unique_ptr<ReplacementFile> m_file;
};

class BatchRun {
public:
    BatchRun(const CommandLine& commandLine, const Columns& columns, char delimiter,
             OutputSink& sink, std::ostream& err, char decimalSeparator)
        : m_commandLine(commandLine), m_columns(columns), m_delimiter(delimiter), m_sink(sink),
          m_err(err), m_settings(decimalSeparator) {
        m_text.reserve(FlushSize + TypicalReportSize);
    }

    // Scores every case and writes the results; tells whether any row was
    // skipped.
    Result<bool> scoreAll(const CsvRecord& header, const std::vector<BatchCase>& cases) {
        Installed<Dialogs> useConsole(m_console);
        Installed<RegionalSettings> useSettings(m_settings);
        return scoreAndWrite(header, cases);
    }

private:
    Result<bool> scoreAndWrite(const CsvRecord& header, const std::vector<BatchCase>& cases) {
        if (m_commandLine.csv)
            appendCsvHeader(m_text, m_delimiter, carriedCells(header));
        bool rowsRejected = false;
        for (const BatchCase& c : cases) {
            rowsRejected = !scoreCase(c) || rowsRejected;
            if (m_text.size() < FlushSize)
                continue;
            const Result<void> written = flush(1);
            if (!written.ok())
                return written.failure();
        }
        const Result<void> written = flush(0);
        if (!written.ok())
            return written.failure();
        return rowsRejected;
    }

    // Writes what the text holds past the results written so far, keeping its
    // last `keep` characters: AppendReport needs to see how the text ends.
    Result<void> flush(std::size_t keep) {
        const std::size_t ready = m_text.size() > keep ? m_text.size() - keep : 0;
        const Result<void> written = m_sink.write(std::string_view(m_text).substr(0, ready));
        m_text.erase(0, ready);
        return written;
    }

    Result<Scores> checkRow(const CsvRecord& record) {
        const Result<void> fieldCount = checkFieldCount(record, m_columns.count);
        if (!fieldCount.ok())
            return fieldCount.failure();
        return readScores(record, m_columns, m_console);
    }

    std::vector<std::string_view> carriedCells(const CsvRecord& record) const {
        std::vector<std::string_view> cells;
        cells.reserve(m_columns.carried.size());
        for (const int field : m_columns.carried)
            cells.push_back(cell(record, field));
        return cells;
    }

    // Scores one case; false when its row was rejected.
    bool scoreCase(const BatchCase& c) {
        const CsvRecord& record = *c.record;
        const Result<Scores> scores = checkRow(record);
        if (!scores.ok()) {
            m_err << ProgramName << ": " << rowName(record, m_columns)
                  << " skipped: " << scores.error() << '\n';
            return false;
        }
        const AnalysisResult result = AnalyseScores(scores.value(), c.options);
        if (m_commandLine.csv)
            appendCsvRow(m_text, m_delimiter, record.line, carriedCells(record), c.options, result);
        else
            AppendReport(m_text, result, c.options,
                         notesLines(cell(record, m_columns.field[ColumnNotes])), NotesCaptionText);
        for (const std::string& warning : m_console.takeMessages())
            m_err << ProgramName << ": " << rowName(record, m_columns) << ": "
                  << messageOnOneLine(warning) << '\n';
        return true;
    }

    // Results are written in blocks of about this size.
    static constexpr std::size_t FlushSize = 1 << 16;

    const CommandLine& m_commandLine;
    const Columns& m_columns;
    char m_delimiter;
    OutputSink& m_sink;
    std::ostream& m_err;
    ConsoleDialogs m_console;
    FixedRegionalSettings m_settings;
    // The end of the results text: what has not been written yet.
    std::string m_text;
};

// The delimiter of the input: the first that splits the header into fields
// that name the four score columns; failing that, the one that splits it into
// the most fields (the first of equals), so that messages about the header
// name its columns.
char headerDelimiter(std::string_view text) {
    char chosen = CsvDelimiters[0];
    std::size_t mostFields = 0;
    for (const char delimiter : CsvDelimiters) {
        const std::vector<std::string> header = readFirstCsvRecord(text, delimiter).fields;
        if (namesScoreColumns(header))
            return delimiter;
        if (header.size() > mostFields) {
            chosen = delimiter;
            mostFields = header.size();
        }
    }
    return chosen;
}

Result<std::string> readInput(const CommandLine& commandLine, std::istream& in) {
    if (!commandLine.inputPath.empty() && commandLine.inputPath != "-")
        return readWholeFile(commandLine.inputPath);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return Failure{"cannot read standard input"};
    return std::move(buffer).str();
}

int fail(std::ostream& err, const std::string& message) {
    err << ProgramName << ": " << message << '\n';
    return BatchFailed;
}

// The status after writing the help or the version: a failed write is a failure.
int finish(std::ostream& out, std::ostream& err) {
    const Result<void> flushed = flushStandardOutput(out);
    return flushed.ok() ? BatchSucceeded : fail(err, flushed.error());
}

// Reads, checks and scores the cases; everything after the command line.
int runCases(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
             char decimalSeparator) {
    const Result<std::string> input = readInput(commandLine, in);
    if (!input.ok())
        return fail(err, input.error());
    const std::string_view text = withoutByteOrderMark(input.value());
    const char delimiter = commandLine.delimiter.value_or(headerDelimiter(text));
    const Result<std::vector<CsvRecord>> csv = readCsv(text, delimiter);
    if (!csv.ok())
        return fail(err, csv.error());
    const std::vector<CsvRecord>& records = csv.value();
    if (records.empty())
        return fail(err, "the input has no header row (vc, pr, wm, ps are required)");
    const Result<Columns> columns = mapColumns(records.front().fields);
    if (!columns.ok())
        return fail(err, columns.error());
    const Result<std::vector<BatchCase>> cases = readCases(records, columns.value());
    if (!cases.ok())
        return fail(err, cases.error());

    OutputSink sink(commandLine.outputPath, out);
    const Result<void> opened = sink.open();
    if (!opened.ok())
        return fail(err, opened.error());
    BatchRun run(commandLine, columns.value(), delimiter, sink, err, decimalSeparator);
    const Result<bool> rowsRejected = run.scoreAll(records.front(), cases.value());
    const Result<void> finished = rowsRejected.ok() ? sink.finish() : rowsRejected.failure();
    if (!finished.ok())
        return fail(err, finished.error());
    return rowsRejected.value() ? BatchRowsRejected : BatchSucceeded;
}

} // namespace

int runBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, char localeDecimalSeparator) {
    SetModuleStrings();
    const Result<CommandLine> parsed = parseCommandLine(args);
    if (!parsed.ok())
        return fail(err, parsed.error() + "\nTry '" + ProgramName + " --help'.");
    const CommandLine& commandLine = parsed.value();
    if (commandLine.help) {
        out << BatchUsage;
        return finish(out, err);
    }
    if (commandLine.version) {
        out << ProgramName << ' ' << ApplicationVersion << '\n';
        return finish(out, err);
    }
    return runCases(commandLine, in, out, err,
                    commandLine.decimalSeparator.value_or(localeDecimalSeparator));
}
