// Start-up benchmark: the time from start to the first paint of a window, and
// the peak resident memory by then, of programs against a bare Qt window,
// run in rounds on the X server of $DISPLAY (startup.sh sets one up: Xvfb and
// openbox).
//
// Each run starts a program with the first-paint shim preloaded; the shim
// writes its figures and the files mapped by then, and ends the program (see
// FirstPaintShim.cpp). In each round every program runs once, the one to
// start the round changing from round to round, so that a drift of the
// machine touches all alike. A few rounds before the measured ones warm the
// caches.
//
// Usage: korvessa_startup_bench [--runs N] [--warm-up N] [--max-time-ratio R]
//                               [--max-rss-ratio R] [--sized-bare PROGRAM]
//                               SHIM BARE_PROGRAM PROGRAM...
// Prints every run with the CPU time the program used (which other load on
// the machine disturbs less than the wall time), the medians, the ratios of
// each program's medians to the bare window's, the median of each round's own
// ratio, and the files each program had mapped that the bare window had not.
// --sized-bare names the bare window at the program's size, measured last in
// each round, which each program is compared with as well. Exit status 1 when a
// run fails or a ratio is above its maximum (when one is given), 2 on wrong usage.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int TimeoutSeconds = 30;

struct Run {
    double firstPaintMs = 0;
    double cpuMs = 0; // user and system time of the program
    long peakRssKb = 0;
    std::string paint;
    std::set<std::string> mapped;
};

struct Options {
    int runs = 15;
    int warmUp = 2;
    double maxTimeRatio = 0;
    double maxRssRatio = 0;
    std::string shim;
    std::string bare;
    std::string sizedBare;
    std::vector<std::string> programs;
};

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: korvessa_startup_bench [--runs N] [--warm-up N] "
                         "[--max-time-ratio R] [--max-rss-ratio R] [--sized-bare PROGRAM] SHIM "
                         "BARE_PROGRAM PROGRAM...\n");
    std::exit(2);
}

std::optional<double> numberOf(const char* text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !(value >= 0))
        return std::nullopt;
    return value;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--runs" || argument == "--warm-up" ||
                                argument == "--max-time-ratio" || argument == "--max-rss-ratio" ||
                                argument == "--sized-bare";
        if (!takesValue) {
            if (argument.rfind("--", 0) == 0)
                usage();
            operands.push_back(argument);
            continue;
        }
        if (i + 1 >= argc)
            usage();
        if (argument == "--sized-bare") {
            options.sizedBare = argv[++i];
            continue;
        }
        const std::optional<double> value = numberOf(argv[++i]);
        if (!value)
            usage();
        if (argument == "--runs")
            options.runs = static_cast<int>(*value);
        else if (argument == "--warm-up")
            options.warmUp = static_cast<int>(*value);
        else if (argument == "--max-time-ratio")
            options.maxTimeRatio = *value;
        else
            options.maxRssRatio = *value;
    }
    if (operands.size() < 3 || options.runs < 1 || options.runs > 1000 || options.warmUp > 100)
        usage();
    options.shim = operands[0];
    options.bare = operands[1];
    options.programs.assign(operands.begin() + 2, operands.end());
    return options;
}

// Files that say something about what a program loaded: not the program
// itself, the shim, nor shared-memory segments.
bool worthListing(const std::string& file, const Options& options) {
    return file.find(" (deleted)") == std::string::npos && file.rfind("/dev/", 0) != 0 &&
           file.rfind("/memfd:", 0) != 0 && file.rfind("/SYSV", 0) != 0 &&
           file.find(options.shim) == std::string::npos;
}

std::optional<Run> readRun(const std::string& path, const std::string& program,
                           const Options& options) {
    std::ifstream in(path);
    Run run;
    bool haveTime = false;
    std::string line;
    char resolved[PATH_MAX];
    const std::string programPath =
        realpath(program.c_str(), resolved) ? std::string(resolved) : program;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "first_paint_ns") {
            long long ns = 0;
            haveTime = static_cast<bool>(fields >> ns);
            run.firstPaintMs = static_cast<double>(ns) / 1e6;
        } else if (key == "peak_rss_kb") {
            fields >> run.peakRssKb;
        } else if (key == "paint") {
            std::getline(fields >> std::ws, run.paint);
        } else if (key == "mapped") {
            std::string file;
            std::getline(fields >> std::ws, file);
            if (file != programPath && worthListing(file, options))
                run.mapped.insert(file);
        }
    }
    if (!haveTime || run.peakRssKb <= 0)
        return std::nullopt;
    return run;
}

// Starts program with the shim preloaded and returns what the shim wrote
// once the program has ended.
std::optional<Run> runOnce(const std::string& program, const Options& options) {
    char outTemplate[] = "/tmp/korvessa-first-paint.XXXXXX";
    const int fd = mkstemp(outTemplate);
    if (fd < 0) {
        std::perror("mkstemp");
        return std::nullopt;
    }
    close(fd);
    const std::string outPath = outTemplate;

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("LD_PRELOAD=", 0) != 0 &&
            variable.rfind("KORVESSA_FIRST_PAINT_", 0) != 0)
            environment.push_back(variable);
    }
    environment.push_back("LD_PRELOAD=" + options.shim);
    environment.push_back("KORVESSA_FIRST_PAINT_OUT=" + outPath);
    const std::size_t startEntry = environment.size();
    environment.emplace_back();

    std::vector<char*> envp;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    const std::int64_t start = monotonicNs();
    environment[startEntry] = "KORVESSA_FIRST_PAINT_T0=" + std::to_string(start);
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
    if (spawned != 0) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), std::strerror(spawned));
        unlink(outPath.c_str());
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    const std::int64_t deadline = start + std::int64_t{TimeoutSeconds} * 1000000000;
    for (;;) {
        const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid)
            break;
        if (ended < 0 && errno != EINTR) {
            std::perror("waitpid");
            break;
        }
        if (monotonicNs() > deadline) {
            std::fprintf(stderr, "%s: no paint after %d s\n", program.c_str(), TimeoutSeconds);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            unlink(outPath.c_str());
            return std::nullopt;
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    std::optional<Run> run;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run = readRun(outPath, program, options);
        if (run)
            run->cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    } else
        std::fprintf(stderr, "%s ended without a first paint (status %d)\n", program.c_str(),
                     status);
    unlink(outPath.c_str());
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each round's first paint over the bare window's in the same round.
std::vector<double> roundRatios(const std::vector<Run>& program, const std::vector<Run>& bare) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < program.size() && round < bare.size(); ++round)
        ratios.push_back(program[round].firstPaintMs / bare[round].firstPaintMs);
    return ratios;
}

struct Summary {
    double timeMs;
    double rssMb;
    double cpuMs;
};

Summary summarise(const std::string& name, const std::vector<Run>& runs) {
    std::vector<double> times;
    std::vector<double> rss;
    std::vector<double> cpu;
    for (const Run& run : runs) {
        times.push_back(run.firstPaintMs);
        cpu.push_back(run.cpuMs);
        rss.push_back(static_cast<double>(run.peakRssKb) / 1024);
    }
    const Summary summary{median(times), median(rss), median(cpu)};
    std::printf("%-8s first paint median %7.2f ms (min %7.2f, max %7.2f); peak RSS median %6.2f MB "
                "(min %6.2f, max %6.2f); CPU time median %7.2f ms\n",
                name.c_str(), summary.timeMs, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), summary.rssMb,
                *std::min_element(rss.begin(), rss.end()),
                *std::max_element(rss.begin(), rss.end()), summary.cpuMs);
    return summary;
}

// "bare" for the bare window, "prog1", "prog2"... for the programs, "sized"
// for the bare window at the program's size.
std::string labelOf(int which, int sized) {
    if (which == 0)
        return "bare ";
    return which == sized ? "sized" : "prog" + std::to_string(which);
}

// Where a mapped file belongs, for the list of what the program loads more.
const char* kindOf(const std::string& file) {
    if (file.find("/plugins/") != std::string::npos)
        return "plugin";
    if (file.find("/fonts/") != std::string::npos)
        return "font";
    if (file.find(".so") != std::string::npos)
        return "library";
    return "other";
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "korvessa_startup_bench: DISPLAY is not set (run bench/startup.sh)\n");
        return 2;
    }
    // The bare window first, then the programs in the order given.
    // The bare window at the program's size, if given, last.
    std::vector<std::string> programs = {options.bare};
    programs.insert(programs.end(), options.programs.begin(), options.programs.end());
    const int sized = options.sizedBare.empty() ? -1 : static_cast<int>(programs.size());
    if (sized > 0)
        programs.push_back(options.sizedBare);
    const int count = static_cast<int>(programs.size());
    for (int which = 0; which < count; ++which)
        std::printf("%s %s\n", labelOf(which, sized).c_str(), programs[which].c_str());
    std::printf("\nrun  first paint ms, peak RSS MB, CPU ms of each\n");

    std::vector<std::vector<Run>> runs(programs.size());
    for (int round = -options.warmUp; round < options.runs; ++round) {
        std::vector<std::optional<Run>> measured(programs.size());
        const int first = (round + options.warmUp) % count;
        for (int turn = 0; turn < count; ++turn) {
            const int which = (first + turn) % count;
            measured[which] = runOnce(programs[which], options);
            if (!measured[which])
                return 1;
        }
        if (round < 0)
            continue;
        std::printf("%3d", round + 1);
        for (int which = 0; which < count; ++which) {
            const Run& run = *measured[which];
            std::printf("  %s %7.2f %6.2f %7.2f", labelOf(which, sized).c_str(), run.firstPaintMs,
                        static_cast<double>(run.peakRssKb) / 1024.0, run.cpuMs);
            runs[which].push_back(run);
        }
        std::printf("\n");
    }

    std::printf("\nmedians of %d runs each\n", options.runs);
    std::vector<Summary> summaries;
    for (int which = 0; which < count; ++which)
        summaries.push_back(summarise(labelOf(which, sized), runs[which]));
    bool withinLimits = true;
    for (int which = 1; which < count; ++which) {
        const Summary& program = summaries[which];
        const double timeRatio = program.timeMs / summaries[0].timeMs;
        const double rssRatio = program.rssMb / summaries[0].rssMb;
        std::printf(
            "\n%s against the bare window: first paint %.3f, peak RSS %.3f, CPU time %.3f\n",
            labelOf(which, sized).c_str(), timeRatio, rssRatio, program.cpuMs / summaries[0].cpuMs);
        std::printf("  median of the rounds' own first-paint ratios %.3f (which a drift of the "
                    "machine between rounds disturbs less)\n",
                    median(roundRatios(runs[which], runs[0])));
        if (sized > 0 && which != sized)
            std::printf("  against the bare window at its size: first paint %.3f, median of the "
                        "rounds' own ratios %.3f, CPU time %.3f\n",
                        program.timeMs / summaries[sized].timeMs,
                        median(roundRatios(runs[which], runs[sized])),
                        program.cpuMs / summaries[sized].cpuMs);
        std::printf("first paint: %s\n", runs[which].back().paint.c_str());
        std::printf("mapped by it, not by the bare window:\n");
        for (const std::string& file : runs[which].back().mapped)
            if (!runs[0].back().mapped.count(file))
                std::printf("  %-8s %s\n", kindOf(file), file.c_str());
        if (options.maxTimeRatio > 0 && timeRatio > options.maxTimeRatio) {
            std::printf("first paint ratio %.3f is above %.3f\n", timeRatio, options.maxTimeRatio);
            withinLimits = false;
        }
        if (options.maxRssRatio > 0 && rssRatio > options.maxRssRatio) {
            std::printf("peak RSS ratio %.3f is above %.3f\n", rssRatio, options.maxRssRatio);
            withinLimits = false;
        }
    }
    return withinLimits ? 0 : 1;
}
