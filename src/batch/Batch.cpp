#include "batch/Batch.h"

#include "batch/BlockPipeline.h"
#include "batch/CommandLine.h"
#include "batch/OutputFile.h"
#include "batch/Processors.h"
#include "batch/Progress.h"
#include "core/batch/ConsoleText.h"
#include "core/batch/Csv.h"
#include "core/batch/OutputKind.h"
#include "core/batch/RunParts.h"
#include "core/batch/Scoring.h"
#include "core/common/ProgramIdentity.h"
#include "core/common/ProgramVersion.h"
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

// Reads the whole input once before anything is written, showing how far the
// check has come.
Result<RunPlan> checkInput(InputSource& input, const RunChoices& choices, ProgressLine& progress) {
    return planRun(input, choices, std::nullopt,
                   {RowsBetweenCheckingUpdates, [&](std::int64_t rows, std::uint64_t bytesRead) {
                        progress.checking(rows, bytesRead, secondsNow());
                    }});
}

struct RunSettings {
    ScoringSettings scoring;
    int jobs = 1;
};

// Scores the rows and writes the results in input order: the reading thread
// reads the parts of the run in turn and checks each row, the parts are
// scored as blocks (on several threads), and each block's results and
// messages are written as its turn comes.
class BatchRun {
public:
    BatchRun(const RunPlan& plan, const RunSettings& settings, InputSource& input, Output& sink,
             std::ostream& err, ProgressLine& progress)
        : m_plan(plan), m_settings(settings), m_input(input), m_sink(sink), m_err(err),
          m_reader(input, plan.delimiter), m_progress(progress),
          m_parts(plan.header.columns, *settings.scoring.output, settings.scoring.decimalSeparator),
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
        if (!m_plan.prologue.empty()) {
            const Result<void> written = m_sink.write(m_plan.prologue);
            if (!written.ok())
                return written;
        }
        CsvRecord header;
        const Result<bool> read = m_reader.next(header); // checked before
        if (!read.ok())
            return read.failure();
        for (;;) {
            std::unique_ptr<RowBlock> block = emptyBlock();
            const Result<bool> ended = m_parts.read(m_reader, BlockSize, *block);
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

    const RunPlan& m_plan;
    const RunSettings& m_settings;
    InputSource& m_input;
    Output& m_sink;
    std::ostream& m_err;
    CsvReader m_reader;
    ProgressLine& m_progress;
    PartReader m_parts;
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
    const Result<RunPlan> plan = checkInput(input, choices, progress);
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
    RunSettings settings;
    settings.scoring = {choices.output, plan.value().delimiter, decimalSeparator};
    settings.jobs = std::min(commandLine.jobs.value_or(availableProcessors()), mostThreads());

    BatchRun run(plan.value(), settings, input, *sink, console.err, progress);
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
