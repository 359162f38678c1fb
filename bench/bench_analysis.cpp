// AnalyseScores alone: the cost of the integrations behind one case.
#include "core/analysis/Analysis.h"
#include "support/AnalysisOptionsOf.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace korvessa;

namespace {

using Scores = std::array<double, IndexCount>;

// Cases as clinicians enter them: scores spread like the population, mostly
// whole numbers, some with one or two decimals, within the accepted ranges.
std::vector<Scores> realisticCases(int count) {
    // The fixed seed makes each run of the benchmark time the same list of cases.
    std::mt19937 generator(20240611);
    std::normal_distribution<double> population(100, 15);
    std::uniform_int_distribution<int> decimals(0, 9);
    auto score = [&](double low, double high) {
        const int places = decimals(generator);
        // Of the ten equally likely draws, 0 to 6 keep whole numbers, 7 and 8 keep one decimal and
        // 9 keeps two. With scale 10, a draw of 103.47 becomes round(1034.7) / 10 = 103.5.
        const double scale = places < 7 ? 1 : places < 9 ? 10 : 100;
        const double value = std::round(population(generator) * scale) / scale;
        // Clamping last is harmless to the decimals because the bounds are whole numbers: 38.4
        // simply becomes 45.
        return std::clamp(value, low, high);
    };
    std::vector<Scores> cases;
    for (int i = 0; i < count; ++i)
        cases.push_back({score(45, 155), score(45, 155), score(50, 150), score(50, 150)});
    return cases;
}

void BM_AnalyseScoresRealistic(benchmark::State& state) {
    // The cases are built before the timed loop, so drawing them costs the figures nothing.
    const std::vector<Scores> cases = realisticCases(4096);
    const AnalysisOptions options = analysisOptions(4, 1);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalyseScores(cases[next], options));
        // Each iteration analyses one case and wraps from 4095 back to 0, so the time is an
        // average over varied scores, not the cost of a single input.
        next = (next + 1) % cases.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyseScoresRealistic);

// Repeats one fixed set of scores, so captures can be compared by the kind of input they hold.
void BM_AnalyseScores(benchmark::State& state, Scores scores, int criterion) {
    const AnalysisOptions options = analysisOptions(criterion, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseScores(scores, options));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_AnalyseScores, all_at_mean, Scores{100, 100, 100, 100}, 4);
BENCHMARK_CAPTURE(BM_AnalyseScores, one_high, Scores{126, 100, 100, 100}, 4);
BENCHMARK_CAPTURE(BM_AnalyseScores, spread, Scores{70, 85, 100, 115}, 4);
BENCHMARK_CAPTURE(BM_AnalyseScores, fractional, Scores{45.002, 131.29, 131, 102}, 2);
BENCHMARK_CAPTURE(BM_AnalyseScores, extremes, Scores{155, 45, 150, 50}, 6);
BENCHMARK_CAPTURE(BM_AnalyseScores, small_differences, Scores{101, 99.5, 100.25, 98}, 0);

} // namespace
