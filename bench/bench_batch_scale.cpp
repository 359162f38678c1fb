// The batch command at research scale: korvessa-batch itself on 10^6
// generated rows, as a user runs it, with one thread and with the default
// (one per core): time per case and peak memory (the largest resident set of
// the process). Also what remembering NormalCdf's results gives: the
// arguments the analysis passes for whole-number and for mixed cases, with
// the table and integrated afresh.
//
// Each run of the command takes from seconds to a minute; run this on an
// idle machine. KORVESSA_BATCH names another korvessa-batch to measure (an
// older build, say; it is then run without --jobs).
#include "core/analysis/Analysis.h"
#include "core/distribution/NormalCdfMemo.h"
#include "core/distribution/NormalDistribution.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace korvessa;

extern char** environ;

namespace {

constexpr int MillionRows = 1000000;
// The cases of the analysis benchmarks.
constexpr int AnalysedCases = 20000;

using Scores = std::array<double, IndexCount>;

enum class ScoreKind { Whole, Mixed };

// Scores spread like the population within the accepted ranges: whole
// numbers, or mixed as clinicians enter them (mostly whole, some with one or
// two decimals).
class ScoreGenerator {
public:
    ScoreGenerator(ScoreKind kind, unsigned seed) : m_kind(kind), m_generator(seed) {}

    Scores next() {
        static constexpr double Low[IndexCount] = {45, 45, 50, 50};
        static constexpr double High[IndexCount] = {155, 155, 150, 150};
        Scores scores{};
        for (int i = 0; i < IndexCount; ++i) {
            const int places = m_kind == ScoreKind::Whole ? 0 : m_decimals(m_generator);
            const double scale = places < 7 ? 1 : places < 9 ? 10 : 100;
            const double value = std::round(m_population(m_generator) * scale) / scale;
            scores[i] = std::clamp(value, Low[i], High[i]);
        }
        return scores;
    }

private:
    ScoreKind m_kind;
    std::mt19937 m_generator;
    std::normal_distribution<double> m_population{100, 15};
    std::uniform_int_distribution<int> m_decimals{0, 9};
};

std::vector<Scores> generateScores(ScoreKind kind, int count, unsigned seed) {
    ScoreGenerator generator(kind, seed);
    std::vector<Scores> cases(static_cast<std::size_t>(count));
    for (Scores& scores : cases)
        scores = generator.next();
    return cases;
}

// Generated input files, removed when the benchmarks end.
struct GeneratedFiles {
    ~GeneratedFiles() {
        for (const auto& [kind, path] : paths)
            std::remove(path.c_str());
    }
    std::map<ScoreKind, std::string> paths;
};

// The input file of a million rows of one kind, written once per run of the
// benchmarks into the temporary folder.
const std::string& millionRowFile(ScoreKind kind) {
    static GeneratedFiles files;
    std::string& path = files.paths[kind];
    if (!path.empty())
        return path;
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder && *folder ? folder : "/tmp") + "/korvessa-bench-" +
           (kind == ScoreKind::Whole ? "whole" : "mixed") + "-" + std::to_string(::getpid()) +
           ".csv";
    std::ofstream file(path, std::ios::binary);
    // No identifier column, so that older builds read the file too.
    file << "vc,pr,wm,ps,criterion,basis\n";
    // Row by row: the peak memory of this process counts in that of the
    // commands it starts (the system takes it over at their start).
    std::mt19937 generator(1000003);
    std::uniform_int_distribution<int> criterion(0, CriterionCount - 1);
    std::uniform_int_distribution<int> basis(0, 1);
    ScoreGenerator cases(kind, 61125);
    char line[128];
    for (int row = 0; row < MillionRows; ++row) {
        const Scores s = cases.next();
        std::snprintf(line, sizeof line, "%.10g,%.10g,%.10g,%.10g,%d,%d\n", s[0], s[1], s[2], s[3],
                      criterion(generator), basis(generator));
        file << line;
    }
    return path;
}

struct CommandRun {
    bool ok;
    double seconds;
    long peakKilobytes;
};

// Runs the command with its output thrown away; its time and peak memory.
CommandRun runCommand(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {false, 0, 0};
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {ok, elapsed.count(), usage.ru_maxrss};
}

std::string batchCommand() {
    const char* other = std::getenv("KORVESSA_BATCH");
    return other && *other ? other : KORVESSA_BATCH_COMMAND;
}

// args: kind (0 whole, 1 mixed), --csv (0 or 1), jobs (0 for the default).
void BM_BatchMillionRows(benchmark::State& state) {
    const auto kind = static_cast<ScoreKind>(state.range(0));
    const bool csv = state.range(1) == 1;
    const auto jobs = state.range(2);
    std::vector<std::string> args = {batchCommand()};
    if (csv)
        args.push_back("--csv");
    if (jobs > 0 && !std::getenv("KORVESSA_BATCH"))
        args.insert(args.end(), {"--jobs", std::to_string(jobs)});
    args.push_back(millionRowFile(kind));
    long peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        const CommandRun run = runCommand(args);
        if (!run.ok) {
            state.SkipWithError("korvessa-batch failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["us_per_case"] =
        seconds * 1e6 /
        (static_cast<double>(MillionRows) * static_cast<double>(state.iterations()));
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.SetLabel(std::string(kind == ScoreKind::Whole ? "whole" : "mixed") +
                   (csv ? " --csv" : " report") +
                   (jobs > 0 ? " --jobs " + std::to_string(jobs) : " default jobs"));
}
BENCHMARK(BM_BatchMillionRows)
    ->ArgsProduct({{0, 1}, {1, 0}, {1, 0}})
    ->ArgNames({"mixed", "csv", "jobs"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The arguments of NormalCdf that the analysis of the cases passes, in its
// order: each z, the pairs' |d / s| and the deviations' |d / s| (computed as
// the analysis computes them), skipping the differences of exactly 0.
std::vector<double> cdfArguments(const std::vector<Scores>& cases) {
    std::vector<double> arguments;
    const std::array<double, PairCount> pairwiseSd = PairwiseSd();
    for (const Scores& scores : cases) {
        const AnalysisResult r = AnalyseScores(scores, AnalysisOptions{});
        for (int i = 0; i < IndexCount; ++i)
            if (r.z[i] != 0)
                arguments.push_back(r.z[i]);
        for (int p = 0; p < PairCount; ++p) {
            const long double d =
                static_cast<long double>(r.z[IndexPairs[p][0]]) - r.z[IndexPairs[p][1]];
            if (d != 0)
                arguments.push_back(static_cast<double>(std::fabs(d / pairwiseSd[p])));
        }
        for (int i = 0; i < IndexCount; ++i) {
            const long double d = static_cast<long double>(r.z[i]) - r.zMean;
            if (d != 0)
                arguments.push_back(static_cast<double>(std::fabs(d / DeviationSd[i])));
        }
    }
    return arguments;
}

// args: kind (0 whole, 1 mixed), table (1 NormalCdf through a NormalCdfMemo,
// 0 each integrated afresh). Each pass starts with an empty memo, as a run of
// the batch command does; reports the share of arguments that repeat an
// earlier one.
void BM_NormalCdfOfTheAnalysis(benchmark::State& state) {
    const auto kind = static_cast<ScoreKind>(state.range(0));
    const bool table = state.range(1) == 1;
    const std::vector<double> arguments = cdfArguments(generateScores(kind, AnalysedCases, 2985));
    const std::set<double> distinct(arguments.begin(), arguments.end());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (table) {
            NormalCdfMemo memo;
            for (const double x : arguments)
                benchmark::DoNotOptimize(memo.NormalCdf(x).value);
        } else {
            for (const double x : arguments)
                benchmark::DoNotOptimize(NormalCdf(x).value);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
    state.counters["repeated_percent"] = 100.0 *
                                         static_cast<double>(arguments.size() - distinct.size()) /
                                         static_cast<double>(arguments.size());
    state.SetLabel(std::string(kind == ScoreKind::Whole ? "whole" : "mixed") +
                   (table ? ", remembered" : ", afresh"));
}
BENCHMARK(BM_NormalCdfOfTheAnalysis)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"mixed", "table"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole analysis per case, with the table, on the same sets.
void BM_AnalyseScoresOfTheSet(benchmark::State& state) {
    const auto kind = static_cast<ScoreKind>(state.range(0));
    const std::vector<Scores> cases = generateScores(kind, AnalysedCases, 2985);
    NormalCdfMemo memo;
    const AnalysisShortcuts shortcuts{&memo, false};
    for (auto _ : state)
        for (const Scores& scores : cases)
            benchmark::DoNotOptimize(AnalyseScores(scores, AnalysisOptions{}, shortcuts));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cases.size()));
    state.SetLabel(kind == ScoreKind::Whole ? "whole" : "mixed");
}
BENCHMARK(BM_AnalyseScoresOfTheSet)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("mixed")
    ->Unit(benchmark::kMillisecond);

} // namespace
