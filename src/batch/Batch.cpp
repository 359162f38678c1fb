#include "batch/Batch.h"

#include "batch/BlockPipeline.h"
#include "batch/CommandLine.h"
#include "batch/OutputFile.h"
#include "batch/Processors.h"
#include "batch/Progress.h"
#include "core/batch/ConsoleText.h"
#include "core/batch/Csv.h"
#include "core/batch/CsvOutput.h"
#include "core/batch/Rows.h"
#include "core/batch/Scoring.h"
#include "core/common/ProgramVersion.h"
#include "core/common/RegionalSettings.h"
#include "core/distribution/NormalCdfMemo.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

using namespace korvessa;

namespace {

// Rows are scored in blocks of this many, or fewer where they hold more than
// BlockBytes of input; at most this many blocks per job are in flight, which
// bounds the memory a run takes however wide its rows are.
constexpr std::size_t BlockRows = 128;
constexpr std::size_t BlockBytes = 256 * 1024;
constexpr std::size_t BlocksInFlightPerJob = 3;

std::size_t recordBytes(const CsvRecord& record) {
    std::size_t bytes = 0;
    for (const std::string& field : record.fields)
        bytes += field.size() + 1;
    return bytes;
}

double secondsNow() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// How often the check looks at the clock for the progress line.
constexpr std::int64_t RowsBetweenCheckingUpdates = 256;

// Reads the whole input once before anything is written, showing how far the
// check has come.
Result<InputHeader> checkInput(InputSource& input, char delimiter, ProgressLine& progress) {
    return checkInput(input, delimiter,
                      [&](const CsvRecord&, std::int64_t rows, const CsvReader& reader) {
                          if (rows % RowsBetweenCheckingUpdates == 0)
                              progress.checking(rows, reader.bytesRead(), secondsNow());
                      });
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
    BatchRun(const InputHeader& header, const RunSettings& settings, InputSource& input,
             Output& sink, std::ostream& err, ProgressLine& progress)
        : m_header(header), m_settings(settings), m_input(input), m_sink(sink), m_err(err),
          m_reader(input, settings.scoring.delimiter), m_progress(progress),
          m_rows(header.columns, settings.scoring.csv),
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
        std::unique_ptr<RowBlock> block = emptyBlock();
        std::size_t blockBytes = 0;
        for (;;) {
            const Result<bool> read = m_reader.next(record);
            if (!read.ok())
                return read.failure();
            if (!read.value())
                return submit(std::move(block), true);
            Result<RowCase> row = m_rows.check(record);
            if (!row.ok())
                return row.failure();
            block->rows.push_back(std::move(row).value());
            blockBytes += recordBytes(record);
            if (block->rows.size() < BlockRows && blockBytes < BlockBytes)
                continue;
            const Result<void> written = submit(std::move(block), false);
            if (!written.ok())
                return written;
            block = emptyBlock();
            blockBytes = 0;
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
            keepForReuse(std::move(scored));
        }
    }

    // A block to fill: one written before, emptied, with the room its rows
    // and texts took (so that filling it again takes no fresh memory, which
    // the Windows heap hands out page by page for blocks this large), or a
    // new one. There are never more than the blocks in flight.
    std::unique_ptr<RowBlock> emptyBlock() {
        if (m_written.empty())
            return std::make_unique<RowBlock>();
        std::unique_ptr<RowBlock> block = std::move(m_written.back());
        m_written.pop_back();
        return block;
    }

    void keepForReuse(std::unique_ptr<RowBlock> block) {
        block->rows.clear();
        block->out.clear();
        block->err.clear();
        block->scored = 0;
        block->skipped = 0;
        m_written.push_back(std::move(block));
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

    const InputHeader& m_header;
    const RunSettings& m_settings;
    InputSource& m_input;
    Output& m_sink;
    std::ostream& m_err;
    CsvReader m_reader;
    ProgressLine& m_progress;
    RowChecker m_rows;
    // NormalCdf's results, shared by the scoring threads.
    NormalCdfMemo m_memo;
    // Blocks written, kept to be filled again.
    std::vector<std::unique_ptr<RowBlock>> m_written;
    // After the members its threads use, so that they stop first.
    BlockPipeline m_pipeline;
    std::int64_t m_scored = 0;
    std::int64_t m_skipped = 0;
};

int fail(std::ostream& err, const std::string& message) {
    err << commandMessage(message) << std::flush;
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
    const Result<InputHeader> header = checkInput(input, delimiter.value(), progress);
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
    settings.jobs = std::min(commandLine.jobs.value_or(availableProcessors()), mostThreads());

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
        return show(versionText(ProgramName) + '\n', console);
    try {
        return runCases(commandLine, console);
    } catch (const std::bad_alloc&) {
        // Unwinding has removed the temporary output file and the progress
        // line, and stopped the threads.
        return fail(console.err, "not enough memory");
    }
}
