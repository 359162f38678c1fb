// The batch command's arithmetic in parts, on a fresh cohort of cases with
// scores in tenths (every score drawn uniformly from its range, every
// criterion and basis, as bench/batch_arithmetic.sh generates them), so that
// the figures sit beside that script's runs of the whole command:
// - the memo alone: NormalCdf on the arguments the analysis of the cohort
//   asks for, through one NormalCdfMemo shared by one or two threads (each
//   pass starts with an empty memo, as a run does), against integrating
//   every time;
// - the formatter alone: the report's fixed-point numbers of the cohort's
//   figures (AppendFixed) and --csv's rows (appendCsvRow), against the
//   reference writers that build each number in strings of its own.
#include "core/analysis/Analysis.h"
#include "core/batch/CsvOutput.h"
#include "core/common/NumberFormat.h"
#include "core/distribution/NormalCdfMemo.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ReferenceNumberFormat.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace korvessa;

namespace {

constexpr int CohortCases = 200000;

struct Case {
    std::array<double, IndexCount> scores;
    AnalysisOptions options;
};

const std::vector<Case>& decimalCohort() {
    static const std::vector<Case> cases = [] {
        std::mt19937 generator(29);
        auto tenths = [&](int low, int high) {
            std::uniform_int_distribution<int> steps(0, (high - low) * 10);
            return low + steps(generator) / 10.0;
        };
        std::uniform_int_distribution<int> criterion(0, CriterionCount - 1);
        std::uniform_int_distribution<int> basis(0, 1);
        std::vector<Case> made;
        for (int i = 0; i < CohortCases; ++i) {
            const std::array<double, IndexCount> scores = {tenths(45, 155), tenths(45, 155),
                                                           tenths(50, 150), tenths(50, 150)};
            made.push_back({scores, analysisOptions(criterion(generator), basis(generator))});
        }
        return made;
    }();
    return cases;
}

// The arguments of NormalCdf that analysing the cohort asks for, in order
// (both bases, as --csv needs them).
const std::vector<double>& cdfArguments() {
    static const std::vector<double> arguments = [] {
        std::vector<double> made;
        const std::array<double, PairCount> pairwiseSd = PairwiseSd();
        for (const Case& c : decimalCohort()) {
            const AnalysisResult r = AnalyseScores(c.scores, c.options, {nullptr, true});
            for (double z : r.z)
                if (z != 0)
                    made.push_back(z);
            for (int p = 0; p < PairCount; ++p) {
                const Extended d =
                    static_cast<Extended>(r.z[IndexPairs[p][0]]) - r.z[IndexPairs[p][1]];
                if (d != 0)
                    made.push_back(static_cast<double>(ExtendedAbs(d / pairwiseSd[p])));
            }
            for (int i = 0; i < IndexCount; ++i) {
                const Extended d = static_cast<Extended>(r.z[i]) - r.zMean;
                if (d != 0)
                    made.push_back(static_cast<double>(ExtendedAbs(d / DeviationSd[i])));
            }
        }
        return made;
    }();
    return arguments;
}

// args: threads (1 or 2; 0 integrates every time without a memo). Each
// thread takes every other argument of the cohort's order.
void BM_MemoAlone(benchmark::State& state) {
    const std::vector<double>& arguments = cdfArguments();
    const int threads = static_cast<int>(state.range(0));
    std::size_t filled = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (threads == 0) {
            for (const double x : arguments)
                benchmark::DoNotOptimize(NormalCdf(x).value);
        } else {
            NormalCdfMemo memo;
            std::vector<std::thread> workers;
            for (int t = 0; t < threads; ++t)
                workers.emplace_back([&, t] {
                    for (std::size_t i = static_cast<std::size_t>(t); i < arguments.size();
                         i += static_cast<std::size_t>(threads))
                        benchmark::DoNotOptimize(memo.NormalCdf(arguments[i]).value);
                });
            for (std::thread& worker : workers)
                worker.join();
            filled = memo.filledPlaces();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
    state.counters["arguments_per_case"] =
        static_cast<double>(arguments.size()) / static_cast<double>(CohortCases);
    state.counters["distinct_kept"] = static_cast<double>(filled);
    state.SetLabel(threads == 0 ? "integrated every time" : "shared memo");
}
BENCHMARK(BM_MemoAlone)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("threads")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The figures the report writes for the cohort, with each conversion's
// width and decimals.
struct Figure {
    Extended value;
    int width;
    int decimals;
};

const std::vector<AnalysisResult>& cohortResults() {
    static const std::vector<AnalysisResult> results = [] {
        NormalCdfMemo memo;
        std::vector<AnalysisResult> made;
        for (const Case& c : decimalCohort())
            made.push_back(AnalyseScores(c.scores, c.options, {&memo, false}));
        return made;
    }();
    return results;
}

const std::vector<Figure>& reportFigures() {
    static const std::vector<Figure> figures = [] {
        std::vector<Figure> made;
        for (const AnalysisResult& r : cohortResults()) {
            for (int i = 0; i < IndexCount; ++i) {
                made.push_back({r.scores[i], 6, 0});
                made.push_back({r.percentLower[i], 13, 2});
                made.push_back({ScoreDeviation(r, i), 11, 2});
                made.push_back({r.deviationPercent[i], 26, 3});
            }
            made.push_back({r.scoreMean, 3, 2});
        }
        return made;
    }();
    return figures;
}

// arg: 1 the program's AppendFixed, 0 the reference formatter.
void BM_ReportNumbersAlone(benchmark::State& state) {
    const std::vector<Figure>& figures = reportFigures();
    const bool program = state.range(0) == 1;
    std::string out;
    for (auto _ : state) {
        for (const Figure& f : figures) {
            out.clear();
            if (program)
                AppendFixed(out, f.value, f.width, f.decimals, '.');
            else
                out += reference::FormatFixed(f.value, f.width, f.decimals, '.');
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(figures.size()));
    state.SetLabel(program ? "AppendFixed" : "reference");
}
BENCHMARK(BM_ReportNumbersAlone)->Arg(1)->Arg(0)->ArgName("program")->Unit(benchmark::kMillisecond);

// arg: 1 the program's appendCsvRow, 0 the reference row writer.
void BM_CsvRowsAlone(benchmark::State& state) {
    const std::vector<AnalysisResult>& results = cohortResults();
    const std::vector<Case>& cases = decimalCohort();
    const bool program = state.range(0) == 1;
    std::string out;
    for (auto _ : state) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            out.clear();
            const auto row = static_cast<std::int64_t>(i) + 2;
            if (program)
                appendCsvRow(out, ',', row, {}, cases[i].options, results[i]);
            else
                out += reference::CsvRow(row, cases[i].options, results[i]);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(results.size()));
    state.SetLabel(program ? "appendCsvRow" : "reference");
}
BENCHMARK(BM_CsvRowsAlone)->Arg(1)->Arg(0)->ArgName("program")->Unit(benchmark::kMillisecond);

} // namespace
