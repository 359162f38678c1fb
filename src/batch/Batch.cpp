#include "batch/Batch.h"

#include "batch/BlockPipeline.h"
#include "batch/CommandLine.h"
#include "batch/OutputFile.h"
#include "batch/Processors.h"
#include "batch/Progress.h"
#include "batch/TableMemory.h"
#include "core/batch/ConsoleText.h"
#include "core/batch/Csv.h"
#include "core/batch/OutputKind.h"
#include "core/batch/RunParts.h"
#include "core/batch/Scoring.h"
#include "core/common/ProgramIdentity.h"
#include "core/common/ProgramVersion.h"
#include "core/distribution/NormalCdfMemo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

using namespace korvessa;

namespace {

// Rows are scored in parts of this many, or fewer where they hold more than
// 256 KB of input; at most this many parts per job are in flight, which
// bounds the memory a run takes however wide its rows are.
constexpr PartSize BlockSize{128, 256 * 1024};
constexpr std::size_t BlocksInFlightPerJob = 3;

double secondsNow() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// How often the check looks at the clock for the progress line.
constexpr std::int64_t RowsBetweenCheckingUpdates = 256;

// With several jobs, the rows the check reads first are scored while it
// reads on, and their results held until the whole input has been checked:
// at most this many rows a job, this many in all and this many bytes of
// their cells, which bounds what the held results take (a case's report is
// about 3 KB, its notes besides).
constexpr std::int64_t RowsAheadPerJob = 2048;
constexpr std::int64_t RowsAheadMost = 16384;
constexpr std::uint64_t BytesAheadMost = 4 * 1024 * 1024;

// Threads that share the memo write to all of its table once the run is
// known to have this many rows, whose arguments fall on nearly every page of
// it anyway: a smaller run leaves the pages it does not need to the system.
constexpr std::int64_t RowsFillingTheMemo = 1024;

// The memo's table on large pages for an input of this size or more, or of
// a size unknown (a pipe): a few rows would have the system zero all of the
// table's large pages (16 MB) for the few places they fill.
constexpr std::uint64_t BytesForLargePages = 1024 * 1024;

korvessa::TableMemory memoMemoryFor(const InputSource& input) {
    const std::optional<std::uint64_t> size = input.size();
    return !size || *size >= BytesForLargePages ? largePageTableMemory() : korvessa::TableMemory{};
}

struct RunSettings {
    ScoringSettings scoring;
    int jobs = 1;
};

// Checks the whole input, then scores the rows and writes the results in
// input order: the reading thread reads the rows in parts and checks each
// row, the parts are scored as blocks (on several threads), and each block's
// results and messages are written as its turn comes. With several jobs the
// first parts are read by the check itself and scored while it reads on, so
// that the other threads do not wait for it; nothing is written before it
// is over, and the reading for the scores takes up where those parts end.
class BatchRun {
public:
    BatchRun(const RunChoices& choices, int jobs, InputSource& input, std::ostream& err,
             ProgressLine& progress)
        : m_choices(choices), m_input(input), m_err(err), m_progress(progress),
          m_rowsAheadMost(jobs > 1 ? std::min(RowsAheadPerJob * jobs, RowsAheadMost) : 0),
          m_memo(NormalCdfMemo::DefaultPlaceBits, memoMemoryFor(input)),
          m_pipeline(jobs, [this](RowBlock& block) { scoreOne(block); }) {
        m_settings.jobs = jobs;
    }

    // Reads the whole input once and checks it, showing how far it has come;
    // writes nothing.
    Result<RunPlan> check() {
        const PlanRows ahead{
            [this](const InputHeader& header, char delimiter) { startParts(header, delimiter); },
            [this](const CsvRecord& record, const CsvReader& reader) {
                return scoreAhead(record, reader);
            }};
        const PlanProgress shown{RowsBetweenCheckingUpdates,
                                 [&](std::int64_t rows, std::uint64_t bytesRead) {
                                     m_progress.checking(rows, bytesRead, secondsNow());
                                 }};
        Result<RunPlan> plan = planRun(m_input, m_choices, std::nullopt, shown, &ahead);
        if (plan.ok())
            stopScoringAhead(!m_aheadStopped);
        if (plan.ok() && plan.value().rows >= RowsFillingTheMemo)
            touchTheMemo();
        return plan;
    }

    // Scores the rows of the checked input into sink; tells whether any row
    // was skipped.
    Result<bool> scoreAll(const RunPlan& plan, Output& sink) {
        m_sink = &sink;
        const Result<void> started = startReading(plan);
        if (!started.ok())
            return started.failure();
        m_progress.startScoring(secondsNow(), m_input.size());
        const Result<void> scored = readAndScore(plan);
        if (!scored.ok())
            return scored.failure();
        m_progress.finish(m_scored, m_skipped);
        return m_skipped > 0;
    }

private:
    void startParts(const InputHeader& header, char delimiter) {
        m_columns = header.columns;
        m_settings.scoring = {m_choices.output, delimiter, m_choices.decimalSeparator};
        m_parts.emplace(m_columns, *m_choices.output, m_choices.decimalSeparator);
    }

    // Takes a row the check has read into the part being filled, handing the
    // part in for scoring once it is full; whether it takes more rows.
    bool scoreAhead(const CsvRecord& record, const CsvReader& reader) {
        if (m_rowsAhead >= m_rowsAheadMost || reader.position().offset >= BytesAheadMost) {
            stopScoringAhead(false);
            return false;
        }
        if (!m_filling)
            m_filling = emptyBlock();
        const Result<bool> full = m_parts->add(record, BlockSize, *m_filling);
        if (!full.ok()) { // the check stops the run on the same row
            stopScoringAhead(false);
            return false;
        }
        if (++m_rowsAhead == RowsFillingTheMemo)
            touchTheMemo();
        m_resumeAt = reader.position();
        if (full.value())
            m_pipeline.submit(std::move(m_filling));
        return true;
    }

    // The part being filled is handed in as it is; with every row taken,
    // there is nothing left to read.
    void stopScoringAhead(bool everyRow) {
        if (m_filling && !m_filling->rows.empty())
            m_pipeline.submit(std::move(m_filling));
        m_aheadStopped = true;
        m_everyRowAhead = everyRow && m_resumeAt.has_value();
    }

    // Reads the input again for the rows the check alone read: from the
    // start (its header read again) or from the end of those scored ahead.
    Result<void> startReading(const RunPlan& plan) {
        if (m_everyRowAhead)
            return {};
        if (m_resumeAt) {
            const Result<void> rewound = rewindTo(m_input, m_resumeAt->offset);
            if (!rewound.ok())
                return rewound;
            m_reader.emplace(m_input, plan.delimiter, *m_resumeAt);
            return {};
        }
        const Result<void> rewound = m_input.rewind();
        if (!rewound.ok())
            return rewound;
        m_reader.emplace(m_input, plan.delimiter);
        CsvRecord header;
        const Result<bool> read = m_reader->next(header); // checked before
        return read.ok() ? Result<void>() : read.failure();
    }

    Result<void> readAndScore(const RunPlan& plan) {
        if (!plan.prologue.empty()) {
            const Result<void> written = m_sink->write(plan.prologue);
            if (!written.ok())
                return written;
        }
        if (!m_reader)
            return submit(nullptr, true);
        for (;;) {
            std::unique_ptr<RowBlock> block = emptyBlock();
            const Result<bool> ended = m_parts->read(*m_reader, BlockSize, *block);
            if (!ended.ok())
                return ended.failure();
            const Result<void> written = submit(std::move(block), ended.value());
            if (!written.ok() || ended.value())
                return written;
        }
    }

    // Hands the block in for scoring and writes the blocks whose turn has
    // come: all of them at the end.
    Result<void> submit(std::unique_ptr<RowBlock> block, bool last) {
        if (block && !block->rows.empty())
            m_pipeline.submit(std::move(block));
        // Past the most in flight, waits until all but one a job are scored
        // and writes them, then reads on: woken once for those blocks rather
        // than for each.
        const std::size_t jobs = static_cast<std::size_t>(m_settings.jobs);
        if (!last && m_pipeline.inFlight() > BlocksInFlightPerJob * jobs)
            m_pipeline.waitUntilScored(m_pipeline.inFlight() - jobs);
        for (;;) {
            std::unique_ptr<RowBlock> scored = m_pipeline.next(last);
            if (!scored)
                return {};
            const Result<void> written = write(*scored);
            if (!written.ok())
                return written;
            keepForReuse(std::move(scored));
        }
    }

    void touchTheMemo() {
        if (m_settings.jobs > 1)
            m_touchedMemo.store(true, std::memory_order_relaxed);
    }

    void scoreOne(RowBlock& block) {
        if (m_touchedMemo.load(std::memory_order_relaxed))
            while (m_memo.touchNextPiece()) {
            }
        scoreBlock(block, m_settings.scoring, &m_memo);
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
        const Result<void> written = m_sink->write(block.out);
        m_scored += block.scored;
        m_skipped += block.skipped;
        m_progress.update(m_scored + m_skipped, bytesRead(), secondsNow());
        return written;
    }

    // How far the reading for the scores has come.
    std::uint64_t bytesRead() const {
        const std::uint64_t from = m_resumeAt ? m_resumeAt->offset : 0;
        return m_reader ? from + m_reader->bytesRead() : from;
    }

    const RunChoices& m_choices;
    RunSettings m_settings;
    InputSource& m_input;
    Output* m_sink = nullptr;
    std::ostream& m_err;
    ProgressLine& m_progress;
    Columns m_columns;
    std::optional<PartReader> m_parts;
    std::optional<CsvReader> m_reader;
    // The rows scored while the check reads: the part being filled, how many
    // rows there are and where the row after them starts.
    std::int64_t m_rowsAheadMost;
    std::int64_t m_rowsAhead = 0;
    std::unique_ptr<RowBlock> m_filling;
    std::optional<CsvPosition> m_resumeAt;
    bool m_aheadStopped = false;
    bool m_everyRowAhead = false;
    // Whether the scoring threads write to all of the memo's table first.
    std::atomic<bool> m_touchedMemo{false};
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

const OutputKind& outputOf(const CommandLine& commandLine) {
    return commandLine.csv ? csvOutput() : reportOutput();
}

// The named input file, or standard input.
Result<std::unique_ptr<FileInput>> openInput(const CommandLine& commandLine) {
    if (commandLine.inputPath.empty() || commandLine.inputPath == "-")
        return std::unique_ptr<FileInput>();
    return FileInput::open(commandLine.inputPath);
}

// Refuses results that would replace the input, or be written into it: the
// file of -o (after links: the same file under any name) or standard output
// is the regular file the cases are read from.
Result<void> checkOutputIsNotTheInput(const CommandLine& commandLine,
                                      const std::optional<FileIdentity>& inputFile,
                                      const BatchConsole& console) {
    if (!inputFile)
        return {};
    if (commandLine.outputPath.empty())
        return console.outFile == inputFile
                   ? Result<void>(Failure{outputIsTheInput("standard output")})
                   : Result<void>();
    if (identityOfFileAt(commandLine.outputPath) == inputFile)
        return Failure{outputIsTheInput(commandLine.outputPath)};
    return {};
}

// Reads, checks and scores the cases; everything after the command line.
int runCases(const CommandLine& commandLine, const BatchConsole& console) {
    const Result<std::unique_ptr<FileInput>> file = openInput(commandLine);
    if (!file.ok())
        return fail(console.err, file.error());
    const Result<void> apart = checkOutputIsNotTheInput(
        commandLine, file.value() ? file.value()->identity() : console.inFile, console);
    if (!apart.ok())
        return fail(console.err, apart.error());
    InputSource& input = file.value() ? *file.value() : console.in;
    const char decimalSeparator =
        commandLine.decimalSeparator.value_or(console.localeDecimalSeparator);

    const RunChoices choices{&outputOf(commandLine), commandLine.delimiter, decimalSeparator};
    const bool resultsOnTerminal = commandLine.outputPath.empty() && console.outIsTerminal;
    const bool progressShown = console.errIsTerminal && !resultsOnTerminal && !commandLine.quiet;
    ProgressLine progress(console.err, progressShown, input.size(), secondsNow());
    // From here on a message takes the place of the progress line.
    const auto stop = [&](const std::string& message) {
        progress.erase();
        return fail(console.err, message);
    };
    const int jobs = std::min(commandLine.jobs.value_or(availableProcessors()), mostThreads());
    BatchRun run(choices, jobs, input, console.err, progress);
    const Result<RunPlan> plan = run.check();
    if (!plan.ok())
        return stop(plan.error());

    std::unique_ptr<ReplacementFile> outputFile;
    Output* sink = &console.out;
    if (!commandLine.outputPath.empty()) {
        outputFile = std::make_unique<ReplacementFile>(commandLine.outputPath);
        const Result<void> opened = outputFile->open();
        if (!opened.ok())
            return stop(opened.error());
        sink = outputFile.get();
    }
    const Result<bool> rowsSkipped = run.scoreAll(plan.value(), *sink);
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
