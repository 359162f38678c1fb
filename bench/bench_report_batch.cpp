// The report and the batch command: one case analysed and reported, and the
// batch command over 10,000 generated cases against the bare analysis of the
// same cases.
#include "batch/Batch.h"
#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/distribution/NormalCdfMemo.h"
#include "core/input/NumericInput.h"
#include "core/input/WorksheetFields.h"
#include "core/report/Report.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ReportText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// Also the multiplier for the items processed below, so it has to stay the number of cases that
// generatedCases() builds.
constexpr int BatchCases = 10000;

// One generated case as the batch reads it.
struct GeneratedCase {
    // Kept as text so that the CSV and the directly parsed cases start from the same digits,
    // rounding included.
    std::array<std::string, IndexCount> cells;
    int criterion;
    int basis;
    bool withNotes;
};

// Scores spread like the population, with up to two decimals, within the
// ranges the worksheet accepts; every criterion and both bases.
std::vector<GeneratedCase> generateCases(int count) {
    std::mt19937 generator(61125);
    std::normal_distribution<double> population(100, 15);
    std::uniform_int_distribution<int> criterion(0, CriterionCount - 1);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> places(0, 2);
    const double low[IndexCount] = {45, 45, 50, 50};
    const double high[IndexCount] = {155, 155, 150, 150};
    std::vector<GeneratedCase> cases(count);
    for (GeneratedCase& c : cases) {
        for (int i = 0; i < IndexCount; ++i) {
            // Clamped before it is rounded to text, which cannot push it out again because the
            // bounds are whole: 154.996 with two decimals prints as "155.00". The longest such
            // text is six characters, well within the buffer.
            const double score = std::clamp(population(generator), low[i], high[i]);
            char text[16];
            std::snprintf(text, sizeof text, "%.*f", places(generator), score);
            c.cells[i] = text;
        }
        c.criterion = criterion(generator);
        c.basis = coin(generator);
        // About one case in four gets notes. The second coin is drawn only if the first shows 1,
        // so the number of draws per case varies, but the fixed seed still gives the same
        // sequence.
        c.withNotes = coin(generator) == 1 && coin(generator) == 1;
    }
    return cases;
}

std::string casesCsv(const std::vector<GeneratedCase>& cases) {
    std::string csv = "vc,pr,wm,ps,criterion,basis,notes\r\n";
    for (const GeneratedCase& c : cases) {
        for (const std::string& cell : c.cells)
            csv += cell + ",";
        csv += std::to_string(c.criterion) + "," + std::to_string(c.basis) + ",";
        // The quoted note holds a line break, so such a case covers two physical lines and the
        // reader must not split rows at every line end. Without notes the field stays empty after
        // its comma, which keeps seven fields in every row.
        if (c.withNotes)
            csv += "\"Seen at school\r\nreferred by the teacher\"";
        csv += "\r\n";
    }
    return csv;
}

struct ParsedCase {
    std::array<double, IndexCount> scores;
    AnalysisOptions options;
};

// The scores as the worksheet's parser reads the cells.
std::vector<ParsedCase> parseCases(const std::vector<GeneratedCase>& cases) {
    std::vector<ParsedCase> parsed;
    for (const GeneratedCase& c : cases) {
        // Every cell must parse, since value() is taken without a check; the generator writes only
        // plain decimal numbers within the ranges.
        ParsedCase p{};
        for (int i = 0; i < IndexCount; ++i)
            p.scores[i] = ParseField(c.cells[i], "score:").value();
        p.options = analysisOptions(c.criterion, c.basis);
        parsed.push_back(p);
    }
    return parsed;
}

// Takes what the batch writes and throws it away, as /dev/null would.
class DiscardOutput final : public Output {
public:
    Result<void> write(std::string_view data) override {
        // Only the length is counted, so the batch's figures include making the output but not
        // storing it.
        m_written += data.size();
        return {};
    }
    Result<void> finish() override { return {}; }

    std::size_t m_written = 0;
};

const std::vector<GeneratedCase>& generatedCases() {
    // Built on the first call and then shared, so the benchmarks here that use generated cases all
    // work on the same ones.
    static const std::vector<GeneratedCase> cases = generateCases(BatchCases);
    return cases;
}

void BM_AnalyseAndReport(benchmark::State& state) {
    const std::vector<ParsedCase> cases = parseCases(generatedCases());
    const std::vector<std::string> notes = {"Seen at school", "referred by the teacher"};
    // Declared outside the loop, so it fills during the first round through the cases and later
    // rounds find their arguments remembered. The shortcuts hold its address, so it must outlive
    // them.
    NormalCdfMemo memo; // as a korvessa-batch run does
    const AnalysisShortcuts shortcuts{&memo, true};
    std::string text;
    std::size_t next = 0;
    for (auto _ : state) {
        const ParsedCase& c = cases[next];
        // AppendReport adds to the text, so without this each iteration would work on an ever
        // longer string. Clearing normally keeps the capacity, which spares later iterations the
        // allocation.
        text.clear();
        AppendReport(text, AnalyseScores(c.scores, c.options, shortcuts), c.options, notes,
                     NotesCaptionText);
        benchmark::DoNotOptimize(text.data());
        next = (next + 1) % cases.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyseAndReport);

void BM_ReportOnly(benchmark::State& state) {
    const AnalysisOptions pairwise = analysisOptions(4, 0);
    const AnalysisOptions deviation = analysisOptions(4, 1);
    // Analysed once outside the loop, so only the writing of the report is timed.
    const AnalysisResult result = AnalyseScores({70, 85, 100, 115}, pairwise);
    std::string text;
    bool flip = false;
    for (auto _ : state) {
        text.clear();
        AppendReport(text, result, flip ? pairwise : deviation, {}, NotesCaptionText);
        benchmark::DoNotOptimize(text.data());
        // Alternates the two bases over the same result, starting with deviation, so the time is
        // the average of both report forms.
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportOnly);

// The floor for the batch: the bare analysis of the same 10,000 cases.
void BM_BareAnalysis10k(benchmark::State& state) {
    // Parsing happens before the timing starts, so the batch's extra time over this floor includes
    // reading and parsing the CSV as well as writing the output.
    const std::vector<ParsedCase> cases = parseCases(generatedCases());
    NormalCdfMemo memo; // as a korvessa-batch run does
    const AnalysisShortcuts shortcuts{&memo, false};
    for (auto _ : state)
        for (const ParsedCase& c : cases)
            benchmark::DoNotOptimize(AnalyseScores(c.scores, c.options, shortcuts));
    // One iteration covers the whole set, so this gives a rate per case that compares directly
    // with the single-case benchmarks.
    state.SetItemsProcessed(state.iterations() * BatchCases);
}
BENCHMARK(BM_BareAnalysis10k)->Unit(benchmark::kMillisecond);

void BM_Batch10k(benchmark::State& state, std::vector<std::string> args) {
    const std::string csv = casesCsv(generatedCases());
    for (auto _ : state) {
        // Input, output and error stream are made anew for each iteration, so every run reads the
        // CSV from its beginning and a failure reports only its own messages.
        TextInput in(csv);
        DiscardOutput discard;
        std::ostringstream err;
        if (runBatch(args, {in, discard, err}) != BatchSucceeded)
            state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(discard.m_written);
    }
    state.SetItemsProcessed(state.iterations() * BatchCases);
}
// No arguments gives the report, "--csv" the rows; both read the same input, so their difference
// is that of the two outputs.
BENCHMARK_CAPTURE(BM_Batch10k, report, std::vector<std::string>{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Batch10k, csv, std::vector<std::string>{"--csv"})
    ->Unit(benchmark::kMillisecond);

} // namespace
