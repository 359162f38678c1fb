// A run scored in parts, put together in order, gives what the command gives
// for the whole input: the same results, messages and exit status.
#include "core/batch/RunParts.h"

#include "../../batch/BatchTestSupport.h"
#include "core/batch/ConsoleText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// Binary mode keeps the line ends as they are in the file; offsets and line numbers in the plan
// depend on them.
std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command's options that a run in parts takes.
RunChoices choicesOf(const std::vector<std::string>& args) {
    RunChoices choices;
    // An option with a value moves i on to that value, so one must follow it in args. In the
    // delimiter's conditional the ++i takes effect before either branch is evaluated, so args[i]
    // there is already the value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv")
            choices.output = &csvOutput();
        else if (args[i] == "--delimiter")
            choices.delimiter = args[++i] == "tab" ? '\t' : args[i][0];
        else if (args[i] == "--decimal-separator")
            choices.decimalSeparator = args[++i][0];
    }
    return choices;
}

// Plans the whole text, then scores each part from its own place in it and joins the outputs in
// order. The result has the same form as the command's, so that the two can be compared field by
// field.
BatchOutcome runInParts(const std::string& text, const RunChoices& choices,
                        std::int64_t rowsPerPart) {
    // Pieces of 7 bytes here and of 5 for the parts make reads end in the middle of fields and
    // rows, at different places in the two passes.
    TextInput whole(text, 7);
    const Result<RunPlan> plan = planRun(whole, choices, PartSize{rowsPerPart}, {});
    if (!plan.ok())
        return {BatchFailed, "", commandMessage(plan.error())};
    // The prologue comes from the plan and is put out once, before any part, so a run without rows
    // still has it.
    BatchOutcome outcome{BatchSucceeded, plan.value().prologue, ""};
    std::int64_t rows = 0;
    // One scorer serves all the parts, so anything it kept from one part that changed the next
    // would show in the comparison.
    RunPartScorer scorer;
    for (const RunPart& part : plan.value().parts) {
        EXPECT_LE(part.rows, rowsPerPart);
        rows += part.rows;
        // Opened at the part's offset but running to the end of the text: the scorer has to stop
        // by itself after the part's rows.
        TextInput rest(std::string_view(text).substr(part.start.offset), 5);
        const Result<RowBlock> block = scorer.score(rest, plan.value(), choices, part);
        if (!block.ok())
            return {BatchFailed, "", commandMessage(block.error())};
        outcome.out += block.value().out;
        outcome.err += block.value().err;
        // One skipped row in any part settles the status, and later parts without one don't set it
        // back.
        if (block.value().skipped > 0)
            outcome.status = BatchRowsRejected;
    }
    // No row may be lost or counted twice where parts meet.
    EXPECT_EQ(rows, plan.value().rows);
    return outcome;
}

const std::string Header = "id,vc,pr,wm,ps,criterion,basis,notes\r\n";

struct Input {
    const char* name;
    std::string text;
};

std::vector<Input> inputs() {
    // The order matters: the test of another output takes the second entry by its index.
    return {
        {"example", fileText(KORVESSA_EXAMPLE_CASES)},
        {"rejected rows first",
         Header + "a,44,100,100,100,,,\r\nb,x,100,100,100,,,\r\nc,100,100,100,100,2,0,one\r\n"
                  "d,100,100,100,156,,,\r\ne,70,80,90,100.5,6,1,\"two\r\nlines\"\r\n"},
        {"every row rejected", Header + "a,44,100,100,100\nb,,,,\n"},
        {"no rows", "\xEF\xBB\xBFvc;pr;wm;ps\r\n\r\n"},
        {"semicolons, carried columns, empty lines",
         "\xEF\xBB\xBFgroup;vc;pr;wm;ps;id\n\n1;100;101;102;103;\"P;1\"\n\n\n2;99,5;100;100;100;"
         "P2\n3;120;80;75;133;P3\n4;100;100;100;100;P4;extra\n"},
        {"an option out of range", Header + "a,100,100,100,100,7,,\r\n"},
        {"a misspelt column", "vc,pr,wm,ps,critrion\n100,100,100,100,1\n"},
        {"an unclosed quote", Header + "a,100,100,100,100,,,\"open\n"},
        {"CR line ends, a quoted field across lines",
         "vc,pr,wm,ps,notes\r100,100,100,100,\"a\r\rb\"\r\r90,95,100,100,x\r80,85,90,100,\r"},
    };
}

} // namespace

TEST(RunParts, PartsPutTogetherAreTheCommandsRun) {
    // Every set is run on every input, also where its delimiter isn't the input's, so the two ways
    // must agree on whatever comes of that too.
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"--csv"}, {"--decimal-separator", ","}, {"--csv", "--delimiter", ";"}};
    for (const Input& input : inputs()) {
        for (const std::vector<std::string>& options : optionSets) {
            const BatchOutcome expected = runOn(options, input.text);
            // Parts of one row put a boundary between any two rows; a limit of 1000 leaves the
            // short inputs above in one part.
            for (const std::int64_t rowsPerPart : {1, 2, 3, 1000}) {
                const BatchOutcome parts = runInParts(input.text, choicesOf(options), rowsPerPart);
                // The option sets hold 0, 1, 2 and 3 words, so the number alone tells which one
                // failed.
                const std::string what = std::string(input.name) + ", " +
                                         std::to_string(options.size()) + " options, parts of " +
                                         std::to_string(rowsPerPart);
                EXPECT_EQ(parts.status, expected.status) << what;
                EXPECT_EQ(parts.out, expected.out) << what;
                EXPECT_EQ(parts.err, expected.err) << what;
            }
        }
    }
}

namespace {

// The input as it comes to a reader that cannot wait for it: the first
// `come` bytes of text from `from` on, then nothing until more comes.
class ComingInput final : public InputSource {
public:
    // substr cuts come down to the text's length, so a value past the end is allowed. The input
    // has a true end only when all of the text has come. The text is viewed, not copied, and must
    // outlive this object.
    ComingInput(std::string_view text, std::size_t from, std::size_t come)
        : m_text(text.substr(0, come)), m_from(from), m_ends(come >= text.size()) {}

    Result<std::size_t> read(char* buffer, std::size_t size) override {
        // At most 5 bytes at a time. The subtraction is unsigned, so m_from must not lie beyond
        // the bytes that have come, or it would wrap round to a huge count.
        const std::size_t count = std::min({size, std::size_t{5}, m_text.size() - m_from - m_read});
        m_text.copy(buffer, count, m_from + m_read);
        m_read += count;
        // A read of 0 bytes has two meanings: the end if the text is complete, otherwise a wait
        // for more. This flag is how the planner can tell them apart.
        if (count == 0 && !m_ends)
            m_waiting = true;
        return count;
    }
    // Back to m_from, not to the start of the text: what lies before it is no longer to be had.
    Result<void> rewind() override {
        m_read = 0;
        return {};
    }
    std::optional<std::uint64_t> size() const override { return std::nullopt; }
    bool waiting() const override { return m_waiting; }

private:
    std::string_view m_text;
    std::size_t m_from;
    std::size_t m_read = 0;
    bool m_ends;
    bool m_waiting = false;
};

// A plan or its failure as plain strings, so that two plans compare with EXPECT_EQ and a
// difference can be read in the message.
struct PlanSeen {
    std::string failure;
    std::string parts;
    std::string progress;
};

PlanSeen seen(const Result<RunPlan>& plan, const std::string& progress) {
    if (!plan.ok())
        return {plan.error(), "", progress};
    std::string parts = std::string(1, plan.value().delimiter) + " " +
                        std::to_string(plan.value().rows) + " " + plan.value().prologue;
    // Each part adds offset:line:rows:anyScoredBefore, so a plan with the right rows but a wrong
    // starting place still differs.
    for (const RunPart& part : plan.value().parts)
        parts += " " + std::to_string(part.start.offset) + ":" + std::to_string(part.start.line) +
                 ":" + std::to_string(part.rows) + ":" + std::to_string(part.anyScoredBefore);
    return {"", parts, progress};
}

// Planned as the input comes, `stretch` bytes more at each step: what the
// step reads on from is never behind the last one's.
PlanSeen plannedAsItComes(const std::string& text, const RunChoices& choices, std::size_t stretch) {
    // Declared before the planner, whose callback writes to it by reference. An entry such as
    // "3@120" would be three rows told with 120 bytes read.
    std::string progress;
    RunPlanner planner(choices, PartSize{2}, {1, [&](std::int64_t rows, std::uint64_t bytes) {
                                                  progress += std::to_string(rows) + "@" +
                                                              std::to_string(bytes) + " ";
                                              }});
    std::uint64_t from = 0;
    // The first step gets no bytes at all, which must count as waiting and not as an empty input.
    for (std::size_t come = 0;; come += stretch) {
        EXPECT_GE(planner.resumeOffset(), from);
        from = planner.resumeOffset();
        // A new input for each step that starts at the resume offset, so whatever the planner
        // needs from before that point it must have kept itself.
        ComingInput input(text, static_cast<std::size_t>(from), come);
        const Result<bool> step = planner.step(input);
        if (!step.ok())
            return seen(step.failure(), progress);
        // True means that the plan is complete and can be taken; false asks for another step with
        // more input.
        if (step.value())
            return seen(planner.takePlan(), progress);
        // The first come that reaches the text's size is less than one stretch past it, and that
        // step sees the true end. A planner still not done a round later fails here.
        EXPECT_LT(come, text.size() + stretch);
    }
}

} // namespace

TEST(RunParts, APlanMadeAsTheInputComesIsTheWholeInputsPlan) {
    for (const Input& input : inputs()) {
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{}, {"--csv", "--delimiter", ";"}}) {
            std::string progress;
            TextInput whole(input.text, 7);
            // The plan's own progress is left empty and gathered apart, because only the row
            // counts are compared; the bytes read at each row may differ with the way the input
            // arrives.
            const PlanSeen expected =
                seen(planRun(whole, choicesOf(options), PartSize{2},
                             {1, [&](std::int64_t rows,
                                     std::uint64_t) { progress += std::to_string(rows) + " "; }}),
                     "");
            // A stretch of 1 stops the planner after every byte, while 100000 brings a short input
            // whole in the second step.
            for (const std::size_t stretch : {1, 2, 3, 7, 64, 100000}) {
                const PlanSeen planned = plannedAsItComes(input.text, choicesOf(options), stretch);
                const std::string what =
                    std::string(input.name) + ", stretches of " + std::to_string(stretch);
                EXPECT_EQ(planned.failure, expected.failure) << what;
                EXPECT_EQ(planned.parts, expected.parts) << what;
                // Each row told once, in order, with bytes read as far as it.
                std::string rowsTold;
                // Drops the "@bytes" of each entry to leave the rows in the form the whole run's
                // callback wrote them.
                std::istringstream told(planned.progress);
                for (std::string entry; told >> entry;)
                    rowsTold += entry.substr(0, entry.find('@')) + " ";
                // After a failure only the message and parts have to agree, not how many rows had
                // been told by then.
                if (expected.failure.empty()) {
                    EXPECT_EQ(rowsTold, progress) << what;
                }
            }
        }
    }
}

// An output of another kind takes its place in a run with nothing else
// changed: here the lines of the cases scored, after a prologue of its own.
class LinesOutput final : public OutputKind {
public:
    std::string prologue(const InputHeader& header, char) const override {
        return std::to_string(header.columns.count) + " columns\n";
    }
    // The lines use nothing from the input's cells, so there is nothing to keep for later.
    void keepCells(RowCase&, const CsvRecord&, const Columns&) const override {}
    bool needsBothBases() const override { return false; }
    // No room is asked for; the string grows as the lines are added.
    std::size_t roomFor(std::size_t) const override { return 0; }
    void appendCase(std::string& out, const RowCase& row, const AnalysisResult& result,
                    const ScoringSettings&) const override {
        out += std::to_string(row.line) + ": " + std::to_string(result.lowCount) + "\n";
    }
};

TEST(RunParts, AnotherOutputIsOneNewKind) {
    // The choices hold a pointer to this object, so it must live as long as they are used.
    const LinesOutput lines;
    RunChoices choices;
    choices.output = &lines;
    const Input input = inputs()[1]; // rejected rows first
    for (const std::int64_t rowsPerPart : {1, 2, 1000}) {
        const BatchOutcome parts = runInParts(input.text, choices, rowsPerPart);
        EXPECT_EQ(parts.out, "8 columns\n4: 0\n6: 0\n") << rowsPerPart;
        // Messages about rejected rows don't depend on the kind of output, so they match the
        // command's with its default one.
        EXPECT_EQ(parts.err, runOn({}, input.text).err) << rowsPerPart;
    }
}
