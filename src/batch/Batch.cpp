#include "batch/Batch.h"

#include "batch/BlockPipeline.h"
#include "batch/Columns.h"
#include "batch/CommandLine.h"
#include "batch/ConsoleText.h"
#include "batch/Csv.h"
#include "batch/CsvOutput.h"
#include "batch/OutputFile.h"
#include "batch/Processors.h"
#include "batch/Progress.h"
#include "batch/Scoring.h"
#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"
#include "core/common/RegionalSettings.h"
#include "core/distribution/NormalCdfMemo.h"
#include "core/input/NumericInput.h"
#include "core/input/WorksheetFields.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace {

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

// Rows are scored in blocks of this many; at most this many blocks per job
// are in flight, which bounds the memory a run takes.
constexpr std::size_t BlockRows = 128;
constexpr std::size_t BlocksInFlightPerJob = 3;

using Scores = std::array<double, IndexCount>;

const std::string& cell(const CsvRecord& record, int field) {
    static const std::string empty;
    if (field < 0 || field >= static_cast<int>(record.fields.size()))
        return empty;
    return record.fields[field];
}

std::string recordName(const CsvRecord& record, const Columns& columns) {
    return rowName(record.line, cell(record, columns.id));
}

Result<int> readOption(const CsvRecord& record, const Columns& columns,
                       const OptionColumn& option) {
    const std::string_view text = trimBlanks(cell(record, columns.field[option.column]));
    if (text.empty())
        return option.defaultValue;
    const bool digitsOnly =
        text.size() <= 2 && text.find_first_not_of("0123456789") == std::string_view::npos;
    int value = -1;
    if (digitsOnly)
        std::from_chars(text.data(), text.data() + text.size(), value);
    if (digitsOnly && value >= option.lowest && value <= option.highest)
        return value;
    return Failure{recordName(record, columns) + ": " + std::string(ColumnNames[option.column]) +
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

// Parses and checks the four scores as the worksheet's Compute does; a
// rejection carries the text the worksheet would show.
Result<Scores> readScores(const CsvRecord& record, const Columns& columns) {
    // The captions as the parser and the range checks take them, made once
    // rather than for every cell.
    static const std::array<std::string, IndexCount> fieldNames = {
        ScoreFields[0].caption, ScoreFields[1].caption, ScoreFields[2].caption,
        ScoreFields[3].caption};
    Scores scores{};
    for (int i = 0; i < IndexCount; ++i) {
        const std::string& fieldName = fieldNames[i];
        const Result<double> value =
            ParseField(cell(record, columns.field[ColumnVc + i]), fieldName);
        if (!value.ok())
            return Failure{messageOnOneLine(value.error())};
        const Result<void> inRange = ScoreFields[i].checkRange(fieldName, value.value());
        if (!inRange.ok())
            return Failure{messageOnOneLine(inRange.error())};
        scores[i] = value.value();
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

std::vector<std::string> carriedCells(const CsvRecord& record, const Columns& columns) {
    std::vector<std::string> cells;
    cells.reserve(columns.carried.size());
    for (const int field : columns.carried)
        cells.push_back(cell(record, field));
    return cells;
}

// The delimiter of the input: the first that splits the header into fields
// that name the four score columns; failing that, the one that splits it into
// the most fields (the first of equals), so that messages about the header
// name its columns.
Result<char> headerDelimiter(InputSource& input) {
    char chosen = CsvDelimiters[0];
    std::size_t mostFields = 0;
    for (const char delimiter : CsvDelimiters) {
        const Result<std::vector<std::string>> header = readHeader(input, delimiter);
        if (!header.ok())
            return header.failure();
        if (namesScoreColumns(header.value()))
            return delimiter;
        if (header.value().size() > mostFields) {
            chosen = delimiter;
            mostFields = header.value().size();
        }
    }
    return chosen;
}

// The header of the input and the columns it names.
struct Header {
    CsvRecord record;
    Columns columns;
};

Result<Header> readHeaderRecord(CsvReader& reader) {
    Header header;
    const Result<bool> read = reader.next(header.record);
    if (!read.ok())
        return read.failure();
    if (!read.value())
        return Failure{"the input has no header row (vc, pr, wm, ps are required)"};
    Result<Columns> columns = mapColumns(header.record.fields);
    if (!columns.ok())
        return columns.failure();
    header.columns = std::move(columns).value();
    return header;
}

double secondsNow() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// How often the check looks at the clock for the progress line.
constexpr std::int64_t RowsBetweenCheckingUpdates = 256;

// Reads the whole input once before anything is written: its header, the
// option cells of every row and its CSV form; what stops the run is found
// here.
Result<Header> checkInput(InputSource& input, char delimiter, ProgressLine& progress) {
    const Result<void> rewound = input.rewind();
    if (!rewound.ok())
        return rewound.failure();
    CsvReader reader(input, delimiter);
    Result<Header> header = readHeaderRecord(reader);
    if (!header.ok())
        return header;
    CsvRecord record;
    for (std::int64_t rows = 1;; ++rows) {
        const Result<bool> read = reader.next(record);
        if (!read.ok())
            return read.failure();
        if (!read.value())
            return header;
        const Result<AnalysisOptions> options = readOptions(record, header.value().columns);
        if (!options.ok())
            return options.failure();
        if (rows % RowsBetweenCheckingUpdates == 0)
            progress.checking(rows, reader.bytesRead(), secondsNow());
    }
}

struct RunSettings {
    ScoringSettings scoring;
    int jobs = 1;
};

// Scores the rows and writes the results in input order: the reading thread
// checks each row, blocks of rows are scored (on several threads), and each
// block's results and messages are written as its turn comes.
class BatchRun {
public:
    BatchRun(const Header& header, const RunSettings& settings, InputSource& input, Output& sink,
             std::ostream& err, ProgressLine& progress)
        : m_header(header), m_settings(settings), m_input(input), m_sink(sink), m_err(err),
          m_reader(input, settings.scoring.delimiter), m_progress(progress),
          m_pipeline(settings.jobs,
                     [this](RowBlock& block) { scoreBlock(block, m_settings.scoring, &m_memo); }) {}

    // Tells whether any row was skipped.
    Result<bool> scoreAll() {
        const Result<void> rewound = m_input.rewind();
        if (!rewound.ok())
            return rewound.failure();
        m_progress.startScoring(secondsNow(), m_input.size());
        const Result<void> scored = readAndScore();
        if (!scored.ok())
            return scored.failure();
        m_progress.finish(m_scored, m_skipped);
        return m_skipped > 0;
    }

private:
    Result<void> readAndScore() {
        if (m_settings.scoring.csv) {
            std::string header;
            appendCsvHeader(header, m_settings.scoring.delimiter,
                            carriedCells(m_header.record, m_header.columns));
            const Result<void> written = m_sink.write(header);
            if (!written.ok())
                return written;
        }
        CsvRecord record;
        const Result<bool> header = m_reader.next(record); // checked before
        if (!header.ok())
            return header.failure();
        auto block = std::make_unique<RowBlock>();
        for (;;) {
            const Result<bool> read = m_reader.next(record);
            if (!read.ok())
                return read.failure();
            if (!read.value())
                return submit(std::move(block), true);
            Result<RowCase> row = checkRow(record);
            if (!row.ok())
                return row.failure();
            block->rows.push_back(std::move(row).value());
            if (block->rows.size() < BlockRows)
                continue;
            const Result<void> written = submit(std::move(block), false);
            if (!written.ok())
                return written;
            block = std::make_unique<RowBlock>();
        }
    }

    // Hands the block in for scoring and writes the blocks whose turn has
    // come: all of them at the end.
    Result<void> submit(std::unique_ptr<RowBlock> block, bool last) {
        if (!block->rows.empty())
            m_pipeline.submit(std::move(block));
        const std::size_t mostInFlight = BlocksInFlightPerJob * m_settings.jobs;
        for (;;) {
            const bool wait = last || m_pipeline.inFlight() > mostInFlight;
            std::unique_ptr<RowBlock> scored = m_pipeline.next(wait);
            if (!scored)
                return {};
            const Result<void> written = write(*scored);
            if (!written.ok())
                return written;
        }
    }

    Result<void> write(const RowBlock& block) {
        if (!block.err.empty()) {
            m_progress.erase();
            m_err << block.err << std::flush;
        }
        const Result<void> written = m_sink.write(block.out);
        m_scored += block.scored;
        m_skipped += block.skipped;
        m_progress.update(m_scored + m_skipped, m_reader.bytesRead(), secondsNow());
        return written;
    }

    // The row as it is to be scored, or skipped with the worksheet's message.
    Result<RowCase> checkRow(const CsvRecord& record) {
        const Columns& columns = m_header.columns;
        RowCase row;
        row.line = record.line;
        row.id = cell(record, columns.id);
        Result<AnalysisOptions> options = readOptions(record, columns);
        if (!options.ok())
            return options.failure();
        row.options = options.value();
        Result<void> fieldCount = checkFieldCount(record, columns.count);
        const Result<Scores> scores =
            fieldCount.ok() ? readScores(record, columns) : fieldCount.failure();
        if (!scores.ok()) {
            row.rejection = scores.error();
            return row;
        }
        row.scores = scores.value();
        if (m_settings.scoring.csv)
            row.carried = carriedCells(record, columns);
        else
            row.notesLines = notesLines(cell(record, columns.field[ColumnNotes]));
        row.firstReport = !m_anyScored;
        m_anyScored = true;
        return row;
    }

    const Header& m_header;
    const RunSettings& m_settings;
    InputSource& m_input;
    Output& m_sink;
    std::ostream& m_err;
    CsvReader m_reader;
    ProgressLine& m_progress;
    // NormalCdf's results, shared by the scoring threads.
    NormalCdfMemo m_memo;
    // After the members its threads use, so that they stop first.
    BlockPipeline m_pipeline;
    bool m_anyScored = false;
    std::int64_t m_scored = 0;
    std::int64_t m_skipped = 0;
};

int fail(std::ostream& err, const std::string& message) {
    err << ProgramName << ": " << message << '\n' << std::flush;
    return BatchFailed;
}

// Writes the help or the version: a failed write is a failure.
int show(const std::string& text, const BatchConsole& console) {
    Result<void> written = console.out.write(text);
    if (written.ok())
        written = console.out.finish();
    return written.ok() ? BatchSucceeded : fail(console.err, written.error());
}

// The named input file, or standard input.
Result<std::unique_ptr<FileInput>> openInput(const CommandLine& commandLine) {
    if (commandLine.inputPath.empty() || commandLine.inputPath == "-")
        return std::unique_ptr<FileInput>();
    return FileInput::open(commandLine.inputPath);
}

// Reads, checks and scores the cases; everything after the command line.
int runCases(const CommandLine& commandLine, const BatchConsole& console) {
    const Result<std::unique_ptr<FileInput>> file = openInput(commandLine);
    if (!file.ok())
        return fail(console.err, file.error());
    InputSource& input = file.value() ? *file.value() : console.in;
    const char decimalSeparator =
        commandLine.decimalSeparator.value_or(console.localeDecimalSeparator);
    FixedRegionalSettings settingsOfTheRun(decimalSeparator);
    const Installed<RegionalSettings> useSettings(settingsOfTheRun);

    const Result<char> delimiter =
        commandLine.delimiter ? Result<char>(*commandLine.delimiter) : headerDelimiter(input);
    if (!delimiter.ok())
        return fail(console.err, delimiter.error());
    const bool resultsOnTerminal = commandLine.outputPath.empty() && console.outIsTerminal;
    const bool progressShown = console.errIsTerminal && !resultsOnTerminal && !commandLine.quiet;
    ProgressLine progress(console.err, progressShown, input.size(), secondsNow());
    // From here on a message takes the place of the progress line.
    const auto stop = [&](const std::string& message) {
        progress.erase();
        return fail(console.err, message);
    };
    const Result<Header> header = checkInput(input, delimiter.value(), progress);
    if (!header.ok())
        return stop(header.error());

    std::unique_ptr<ReplacementFile> outputFile;
    Output* sink = &console.out;
    if (!commandLine.outputPath.empty()) {
        outputFile = std::make_unique<ReplacementFile>(commandLine.outputPath);
        const Result<void> opened = outputFile->open();
        if (!opened.ok())
            return stop(opened.error());
        sink = outputFile.get();
    }
    RunSettings settings;
    settings.scoring = {commandLine.csv, delimiter.value(), decimalSeparator};
    settings.jobs = commandLine.jobs.value_or(std::min(availableProcessors(), MaxJobs));

    BatchRun run(header.value(), settings, input, *sink, console.err, progress);
    const Result<bool> rowsSkipped = run.scoreAll();
    const Result<void> finished = rowsSkipped.ok() ? sink->finish() : rowsSkipped.failure();
    if (!finished.ok())
        return stop(finished.error());
    return rowsSkipped.value() ? BatchRowsRejected : BatchSucceeded;
}

} // namespace

int runBatch(const std::vector<std::string>& args, const BatchConsole& console) {
    const Result<CommandLine> parsed = parseCommandLine(args);
    if (!parsed.ok())
        return fail(console.err,
                    parsed.error() + "\nTry '" + std::string(ProgramName) + " --help'.");
    const CommandLine& commandLine = parsed.value();
    if (commandLine.help)
        return show(BatchUsage, console);
    if (commandLine.version)
        return show(std::string(ProgramName) + ' ' + ApplicationVersion + '\n', console);
    try {
        return runCases(commandLine, console);
    } catch (const std::bad_alloc&) {
        // Unwinding has removed the temporary output file and the progress
        // line, and stopped the threads.
        return fail(console.err, "not enough memory");
    }
}
