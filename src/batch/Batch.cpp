#include "batch/Batch.h"

#include "Metrics_Papers/Dialogs.h"
#include "Metrics_Papers/ModuleStrings.h"
#include "Metrics_Papers/NumericInput.h"
#include "Metrics_Papers/WorksheetFields.h"
#include "analysis/Analysis.h"
#include "batch/CommandLine.h"
#include "batch/ConsoleDialogs.h"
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

// The four score columns come first, in Index order.
enum Column { ColumnVc, ColumnPr, ColumnWm, ColumnPs, ColumnCriterion, ColumnBasis, ColumnNotes };
constexpr int ColumnKinds = 7;
constexpr int RequiredColumns = 4; // the four scores
constexpr std::array<std::string_view, ColumnKinds> ColumnNames = {
    "vc", "pr", "wm", "ps", "criterion", "basis", "notes"};

// The field of each column kind in a record, -1 when the header lacks it.
using ColumnMap = std::array<int, ColumnKinds>;

// An option cell: a whole number within its range; empty for the default.
struct OptionColumn {
    Column column;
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

std::string RowLabel(int row) {
    return "row " + std::to_string(row) + ": ";
}

const std::string& Cell(const CsvRecord& record, int field) {
    static const std::string empty;
    if (field < 0 || field >= static_cast<int>(record.fields.size()))
        return empty;
    return record.fields[field];
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

int ColumnKindOf(const std::string& name) {
    for (int kind = 0; kind < ColumnKinds; ++kind)
        if (ColumnNames[kind] == name)
            return kind;
    return -1;
}

// Finds the columns of the header row.
bool MapColumns(const CsvRecord& header, ColumnMap& columns, std::string& error) {
    columns.fill(-1);
    for (int field = 0; field < static_cast<int>(header.fields.size()); ++field) {
        const std::string name = Lowercase(TrimBlanks(header.fields[field]));
        const int kind = ColumnKindOf(name);
        if (kind < 0) {
            error = "unknown column \"" + header.fields[field] +
                    "\" in the header (known: vc, pr, wm, ps, criterion, basis, notes)";
            return false;
        }
        if (columns[kind] >= 0) {
            error = "column \"" + name + "\" appears twice in the header";
            return false;
        }
        columns[kind] = field;
    }
    for (int kind = 0; kind < RequiredColumns; ++kind)
        if (columns[kind] < 0) {
            error = "the header has no column \"" + std::string(ColumnNames[kind]) +
                    "\" (vc, pr, wm and ps are required)";
            return false;
        }
    return true;
}

bool ReadOption(const CsvRecord& record, const ColumnMap& columns, const OptionColumn& option,
                int& value, std::string& error) {
    const std::string_view text = TrimBlanks(Cell(record, columns[option.column]));
    if (text.empty()) {
        value = option.defaultValue;
        return true;
    }
    const bool digitsOnly =
        text.size() <= 2 && text.find_first_not_of("0123456789") == std::string_view::npos;
    value = digitsOnly ? std::stoi(std::string(text)) : -1;
    if (digitsOnly && value >= option.lowest && value <= option.highest)
        return true;
    error = RowLabel(record.line) + std::string(ColumnNames[option.column]) +
            " must be a whole number from " + std::to_string(option.lowest) + " to " +
            std::to_string(option.highest) + ", not \"" + std::string(text) + "\"";
    return false;
}

// Reads the options of every data row; a bad one stops the command.
bool ReadCases(const std::vector<CsvRecord>& records, const ColumnMap& columns,
               std::vector<BatchCase>& cases, std::string& error) {
    cases.reserve(records.size());
    for (std::size_t i = 1; i < records.size(); ++i) {
        BatchCase c{&records[i], {}};
        if (!ReadOption(records[i], columns, CriterionColumn, c.options.criterion, error) ||
            !ReadOption(records[i], columns, BasisColumn, c.options.differenceBasis, error))
            return false;
        cases.push_back(c);
    }
    return true;
}

// The first message the core showed, on one line.
std::string TakeMessage(ConsoleDialogs& console) {
    const std::vector<std::string> messages = console.takeMessages();
    return messages.empty() ? std::string("rejected") : MessageOnOneLine(messages.front());
}

// Parses and checks the four scores as the worksheet's Compute does; on a
// rejection, message holds the text the worksheet would show.
bool ReadScores(const CsvRecord& record, const ColumnMap& columns, ConsoleDialogs& console,
                std::array<double, IndexCount>& scores, std::string& message) {
    for (int i = 0; i < IndexCount; ++i) {
        const ScoreField& field = ScoreFields[i];
        const std::string fieldName = field.caption;
        const double value = ParseField(Cell(record, columns[ColumnVc + i]), fieldName);
        if (InputError || !field.checkRange(fieldName, value)) {
            message = TakeMessage(console);
            return false;
        }
        scores[i] = value;
    }
    return true;
}

// A row with more fields than the header has cells that belong to no column.
bool CheckFieldCount(const CsvRecord& record, std::size_t headerFields, std::string& message) {
    if (record.fields.size() <= headerFields)
        return true;
    message = "the row has " + std::to_string(record.fields.size()) + " fields, the header " +
              std::to_string(headerFields);
    return false;
}

// The notes cell as notes lines: a line end at the very end starts no
// further line; an empty cell gives none.
std::vector<std::string> NotesLines(const std::string& cell) {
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

std::string FlushStandardOutput(std::ostream& out) {
    out.flush();
    return out ? std::string() : std::string(StandardOutputFailure);
}

// Where the results go as they are made: standard output, or a file that
// replaces the one named by -o once everything has been written.
class OutputSink {
public:
    OutputSink(const std::string& outputPath, std::ostream& out) : out_(out) {
        if (!outputPath.empty())
            file_ = std::make_unique<ReplacementFile>(outputPath);
    }

    std::string open() { return file_ ? file_->open() : std::string(); }

    bool write(std::string_view data) {
        if (file_)
            return file_->write(data);
        out_.write(data.data(), static_cast<std::streamsize>(data.size()));
        return static_cast<bool>(out_);
    }

    std::string finish() {
        if (file_)
            return file_->commit();
        return FlushStandardOutput(out_);
    }

private:
    std::ostream& out_;
    std::unique_ptr<ReplacementFile> file_;
};

class BatchRun {
public:
    BatchRun(const CommandLine& commandLine, std::size_t headerFields, OutputSink& sink,
             std::ostream& err, char decimalSeparator)
        : commandLine_(commandLine), headerFields_(headerFields), sink_(sink), err_(err),
          console_(decimalSeparator) {
        text_.reserve(FlushSize + TypicalReportSize);
    }

    // Scores every case and writes the results; returns false when a write
    // failed. rowsRejected tells whether any row was skipped.
    bool scoreAll(const std::vector<BatchCase>& cases, const ColumnMap& columns,
                  bool& rowsRejected) {
        Dialogs& previous = dialogs();
        setDialogs(&console_);
        if (commandLine_.csv)
            AppendCsvHeader(text_);
        rowsRejected = false;
        bool written = true;
        for (std::size_t i = 0; i < cases.size() && written; ++i) {
            rowsRejected = !scoreCase(cases[i], columns) || rowsRejected;
            written = text_.size() < FlushSize || flush(1);
        }
        setDialogs(&previous);
        return written && flush(0);
    }

private:
    // Writes what the text holds past the results written so far, keeping its
    // last `keep` characters: AppendReport needs to see how the text ends.
    bool flush(std::size_t keep) {
        const std::size_t ready = text_.size() > keep ? text_.size() - keep : 0;
        const bool written = sink_.write(std::string_view(text_).substr(0, ready));
        text_.erase(0, ready);
        return written;
    }

    bool scoreCase(const BatchCase& c, const ColumnMap& columns) {
        const int row = c.record->line;
        std::array<double, IndexCount> scores{};
        std::string message;
        if (!CheckFieldCount(*c.record, headerFields_, message) ||
            !ReadScores(*c.record, columns, console_, scores, message)) {
            err_ << ProgramName << ": row " << row << " skipped: " << message << '\n';
            return false;
        }
        const AnalysisResult result = AnalyseScores(scores, c.options);
        if (commandLine_.csv)
            AppendCsvRow(text_, row, c.options, result);
        else
            AppendReport(text_, result, c.options,
                         NotesLines(Cell(*c.record, columns[ColumnNotes])), NotesCaptionText);
        for (const std::string& warning : console_.takeMessages())
            err_ << ProgramName << ": " << RowLabel(row) << MessageOnOneLine(warning) << '\n';
        return true;
    }

    // Results are written in blocks of about this size.
    static constexpr std::size_t FlushSize = 1 << 16;

    const CommandLine& commandLine_;
    std::size_t headerFields_;
    OutputSink& sink_;
    std::ostream& err_;
    ConsoleDialogs console_;
    // The end of the results text: what has not been written yet.
    std::string text_;
};

bool ReadInput(const CommandLine& commandLine, std::istream& in, std::string& text,
               std::string& error) {
    if (!commandLine.inputPath.empty() && commandLine.inputPath != "-") {
        error = ReadWholeFile(commandLine.inputPath, text);
        return error.empty();
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = std::move(buffer).str();
    if (in.bad()) {
        error = "cannot read standard input";
        return false;
    }
    return true;
}

int Fail(std::ostream& err, const std::string& message) {
    err << ProgramName << ": " << message << '\n';
    return BatchFailed;
}

// The status after writing the help or the version: a failed write is a failure.
int Finish(std::ostream& out, std::ostream& err) {
    const std::string error = FlushStandardOutput(out);
    return error.empty() ? BatchSucceeded : Fail(err, error);
}

// Reads, checks and scores the cases; everything after the command line.
int RunCases(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
             char decimalSeparator) {
    std::string input;
    std::string error;
    if (!ReadInput(commandLine, in, input, error))
        return Fail(err, error);
    const CsvReadResult csv = ReadCsv(WithoutByteOrderMark(input));
    if (!csv.error.empty())
        return Fail(err, csv.error);
    if (csv.records.empty())
        return Fail(err, "the input has no header row (vc, pr, wm, ps are required)");
    ColumnMap columns{};
    std::vector<BatchCase> cases;
    if (!MapColumns(csv.records.front(), columns, error) ||
        !ReadCases(csv.records, columns, cases, error))
        return Fail(err, error);

    OutputSink sink(commandLine.outputPath, out);
    error = sink.open();
    if (!error.empty())
        return Fail(err, error);
    BatchRun run(commandLine, csv.records.front().fields.size(), sink, err, decimalSeparator);
    bool rowsRejected = false;
    const bool written = run.scoreAll(cases, columns, rowsRejected);
    error = sink.finish();
    if (!written || !error.empty())
        return Fail(err, error.empty() ? "cannot write the results" : error);
    return rowsRejected ? BatchRowsRejected : BatchSucceeded;
}

} // namespace

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, char localeDecimalSeparator) {
    SetModuleStrings();
    const CommandLineParse parse = ParseCommandLine(args);
    if (!parse.error.empty())
        return Fail(err, parse.error + "\nTry '" + ProgramName + " --help'.");
    const CommandLine& commandLine = parse.commandLine;
    if (commandLine.help) {
        out << BatchUsage;
        return Finish(out, err);
    }
    if (commandLine.version) {
        out << ProgramName << ' ' << KORVESSA_VERSION << '\n';
        return Finish(out, err);
    }
    return RunCases(commandLine, in, out, err,
                    commandLine.decimalSeparator.value_or(localeDecimalSeparator));
}
