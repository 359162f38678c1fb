// What the batch page's workers call in the core: the plan of a run, which
// checks the whole file and splits its rows into parts, and the scoring of
// one part. Each worker has its own copy of the module and reads the chosen
// file in slices (a File in the worker, read synchronously, or the blocks of
// it that the page read for the worker), so that no worker holds more of it
// than the slices at hand. Results and messages go back as bytes, exactly as
// the core wrote them.
#include "core/batch/ConsoleText.h"
#include "core/batch/Csv.h"
#include "core/batch/InputSource.h"
#include "core/batch/OutputKind.h"
#include "core/batch/Rows.h"
#include "core/batch/RunParts.h"
#include "core/batch/SavedNames.h"
#include "core/batch/Scoring.h"
#include "core/common/Result.h"
#include "core/layout/BatchPageTexts.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

using emscripten::val;
using namespace korvessa;

namespace {

// clang-format off
// Copies up to size bytes of the worker's file from offset into buffer: the
// number copied (0 where those bytes have not come to the worker yet), or -1
// when the file cannot be read (it was changed or removed since it was
// chosen).
EM_JS(int, readFileSlice, (double offset, char* buffer, int size), {
    var bytes = Module["readSlice"](offset, size);
    if (bytes === null)
        return -1;
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});
EM_JS(void, tellPlanProgress, (double rows, double bytesRead), {
    Module["planProgress"](rows, bytesRead);
});
// clang-format on

// How often the plan tells the page how far it has read.
constexpr std::int64_t RowsBetweenPlanProgress = 4096;

// Whether a read of bytes that have not come yet waits for them (the plan
// made as the page sends the blocks) or fails (a part, whose blocks come with
// it).
enum class Arrival { Waits, Given };

// The worker's file from `start` on.
class FileSliceInput final : public InputSource {
public:
    FileSliceInput(std::string name, std::uint64_t fileSize, std::uint64_t start,
                   Arrival arrival = Arrival::Given)
        : m_name(std::move(name)), m_fileSize(fileSize), m_start(std::min(start, fileSize)),
          m_arrival(arrival) {}

    Result<std::size_t> read(char* buffer, std::size_t size) override {
        const std::uint64_t left = m_fileSize - m_start - m_position;
        const int asked = static_cast<int>(std::min<std::uint64_t>({size, left, MaxSlice}));
        if (asked == 0)
            return std::size_t{0};
        const int got = readFileSlice(static_cast<double>(m_start + m_position), buffer, asked);
        if (got == 0 && m_arrival == Arrival::Waits) {
            m_waiting = true;
            return std::size_t{0};
        }
        if (got <= 0)
            return Failure{"cannot read " + shownPath(m_name) + ": " +
                           BatchPageTexts::FileUnreadableText};
        m_position += static_cast<std::uint64_t>(got);
        return static_cast<std::size_t>(got);
    }
    Result<void> rewind() override {
        m_position = 0;
        return {};
    }
    std::optional<std::uint64_t> size() const override { return m_fileSize - m_start; }
    bool waiting() const override { return m_waiting; }

private:
    static constexpr std::uint64_t MaxSlice = 1 << 20;

    std::string m_name;
    std::uint64_t m_fileSize;
    std::uint64_t m_start;
    std::uint64_t m_position = 0;
    Arrival m_arrival;
    bool m_waiting = false;
};

// Bytes as a Uint8Array of their own (not a view into the module's memory,
// which moves as it grows).
val bytesOf(std::string_view bytes) {
    const val view(emscripten::typed_memory_view(
        bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
    return view.call<val>("slice");
}

RunChoices choicesOf(const val& choices) {
    RunChoices run;
    run.output = choices["csv"].as<bool>() ? &csvOutput() : &reportOutput();
    const std::string delimiter = choices["delimiter"].as<std::string>();
    if (delimiter.size() == 1)
        run.delimiter = delimiter[0];
    const std::string separator = choices["decimalSeparator"].as<std::string>();
    run.decimalSeparator = separator.size() == 1 ? separator[0] : '.';
    return run;
}

// What stopped the run: the command's line, for the saved messages, and the
// page's words, for the status.
val failed(const std::string& message) {
    val out = val::object();
    out.set("ok", false);
    out.set("message", bytesOf(commandMessage(message)));
    out.set("reason", BatchPageTexts::StoppedPrefix + messageOnOneLine(message));
    return out;
}

PlanProgress planProgress() {
    return {RowsBetweenPlanProgress, [](std::int64_t rows, std::uint64_t bytesRead) {
                tellPlanProgress(static_cast<double>(rows), static_cast<double>(bytesRead));
            }};
}

// {ok, delimiter, rows, prologue, parts: [{offset, line, rows,
// anyScoredBefore}]}.
val plannedOut(const RunPlan& plan) {
    val out = val::object();
    out.set("ok", true);
    out.set("delimiter", std::string(1, plan.delimiter));
    out.set("rows", static_cast<double>(plan.rows));
    out.set("prologue", bytesOf(plan.prologue));
    val parts = val::array();
    for (const RunPart& part : plan.parts) {
        val entry = val::object();
        entry.set("offset", static_cast<double>(part.start.offset));
        entry.set("line", static_cast<double>(part.start.line));
        entry.set("rows", static_cast<double>(part.rows));
        entry.set("anyScoredBefore", part.anyScoredBefore);
        parts.call<void>("push", entry);
    }
    out.set("parts", parts);
    return out;
}

// The plan of the run on the file, read whole: as plannedOut gives it, or
// {ok: false, message, reason}.
val planBatch(const std::string& name, double fileSize, const val& choices, double rowsPerPart) {
    FileSliceInput input(name, static_cast<std::uint64_t>(fileSize), 0);
    const Result<RunPlan> plan =
        planRun(input, choicesOf(choices), PartSize{static_cast<std::int64_t>(rowsPerPart)},
                planProgress());
    if (!plan.ok())
        return failed(plan.error());
    return plannedOut(plan.value());
}

// The plan of the run on a file whose blocks come to the worker one after
// another (the page reads them for it).
class BatchPlanner {
public:
    BatchPlanner(std::string name, double fileSize, const val& choices, double rowsPerPart)
        : m_name(std::move(name)), m_fileSize(static_cast<std::uint64_t>(fileSize)),
          m_planner(choicesOf(choices), PartSize{static_cast<std::int64_t>(rowsPerPart)},
                    planProgress()) {}

    // Reads on as far as the file has come: {waiting: true, from}, where the
    // bytes from `from` on are still needed, until the plan is made; then as
    // planBatch gives it.
    val step() {
        FileSliceInput input(m_name, m_fileSize, m_planner.resumeOffset(), Arrival::Waits);
        const Result<bool> planned = m_planner.step(input);
        if (!planned.ok())
            return failed(planned.error());
        if (planned.value())
            return plannedOut(m_planner.takePlan());
        val out = val::object();
        out.set("waiting", true);
        out.set("from", static_cast<double>(m_planner.resumeOffset()));
        return out;
    }

private:
    std::string m_name;
    std::uint64_t m_fileSize;
    RunPlanner m_planner;
};

// A worker's scorer: one part of a plan after another, {ok, out, err,
// scored, skipped} (out and err as bytes) or {ok: false, message, reason}.
class BatchPartScorer {
public:
    val scorePart(const std::string& name, double fileSize, const val& choices,
                  const std::string& delimiter, const val& part) {
        const auto size = static_cast<std::uint64_t>(fileSize);
        RunPlan plan;
        plan.delimiter = delimiter.empty() ? ',' : delimiter[0];
        FileSliceInput whole(name, size, 0);
        Result<InputHeader> header = readInputHeader(whole, plan.delimiter);
        if (!header.ok())
            return failed(header.error());
        plan.header = std::move(header).value();
        RunPart runPart;
        runPart.start.offset = static_cast<std::uint64_t>(part["offset"].as<double>());
        runPart.start.line = static_cast<std::int64_t>(part["line"].as<double>());
        runPart.rows = static_cast<std::int64_t>(part["rows"].as<double>());
        runPart.anyScoredBefore = part["anyScoredBefore"].as<bool>();
        FileSliceInput rest(name, size, runPart.start.offset);
        const Result<RowBlock> block = m_scorer.score(rest, plan, choicesOf(choices), runPart);
        if (!block.ok())
            return failed(block.error());
        val out = val::object();
        out.set("ok", true);
        out.set("out", bytesOf(block.value().out));
        out.set("err", bytesOf(block.value().err));
        out.set("scored", static_cast<double>(block.value().scored));
        out.set("skipped", static_cast<double>(block.value().skipped));
        return out;
    }

private:
    RunPartScorer m_scorer;
};

// The section's texts, by name.
val batchPageTexts() {
    namespace T = BatchPageTexts;
    val texts = val::object();
    const std::pair<const char*, const char*> entries[] = {
        {"SectionTitle", T::SectionTitle},
        {"Description", T::Description},
        {"FileLabel", T::FileLabel},
        {"DropText", T::DropText},
        {"OutputLegend", T::OutputLegend},
        {"ReportChoice", T::ReportChoice},
        {"CsvChoice", T::CsvChoice},
        {"DelimiterLabel", T::DelimiterLabel},
        {"DelimiterFromHeader", T::DelimiterFromHeader},
        {"DelimiterComma", T::DelimiterComma},
        {"DelimiterSemicolon", T::DelimiterSemicolon},
        {"DelimiterTab", T::DelimiterTab},
        {"DecimalSeparatorLabel", T::DecimalSeparatorLabel},
        {"WorkersLabel", T::WorkersLabel},
        {"ScoreButton", T::ScoreButton},
        {"CancelButton", T::CancelButton},
        {"SaveResultsButton", T::SaveResultsButton},
        {"SaveMessagesButton", T::SaveMessagesButton},
        {"ProgressLabel", T::ProgressLabel},
        {"CheckingText", T::CheckingText},
        {"ScoringText", T::ScoringText},
        {"CancelledText", T::CancelledText},
        {"StoppedPrefix", T::StoppedPrefix},
        {"FileLockedText", T::FileLockedText},
        {"MessagesLabel", T::MessagesLabel},
        {"ReportFileName", T::ReportFileName},
        {"CsvFileName", T::CsvFileName},
        {"MessagesFileName", T::MessagesFileName},
    };
    for (const auto& [name, text] : entries)
        texts.set(name, std::string(text));
    return texts;
}

// The names of what a run of the file named inputName saves: {report, csv,
// messages}.
val savedNames(const std::string& inputName) {
    namespace T = BatchPageTexts;
    val names = val::object();
    names.set("report", savedFileName(inputName, T::ReportFileSuffix, T::ReportFileName));
    names.set("csv", savedFileName(inputName, T::CsvFileSuffix, T::CsvFileName));
    names.set("messages", savedFileName(inputName, T::MessagesFileSuffix, T::MessagesFileName));
    return names;
}

std::string batchSummary(double scored, double skipped) {
    return summaryText(static_cast<std::int64_t>(scored), static_cast<std::int64_t>(skipped));
}

} // namespace

EMSCRIPTEN_BINDINGS(korvessa_batch) {
    emscripten::function("planBatch", &planBatch);
    emscripten::class_<BatchPlanner>("BatchPlanner")
        .constructor<std::string, double, const val&, double>()
        .function("step", &BatchPlanner::step);
    emscripten::class_<BatchPartScorer>("BatchPartScorer")
        .constructor<>()
        .function("scorePart", &BatchPartScorer::scorePart);
    emscripten::function("batchSummary", &batchSummary);
    emscripten::function("savedNames", &savedNames);
    emscripten::function("batchPageTexts", &batchPageTexts);
}
