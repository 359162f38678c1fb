// Start-up benchmark: the time from start to the first paint of a window, and
// the peak resident memory by then, of a program against a bare Qt window,
// run in pairs on the X server of $DISPLAY (startup.sh sets one up: Xvfb and
// openbox).
//
// Each run starts a program with the first-paint shim preloaded; the shim
// writes its figures and the files mapped by then, and ends the program (see
// FirstPaintShim.cpp). The two programs take turns, the one first in a pair
// changing from pair to pair, so that a drift of the machine touches both
// alike. A few pairs before the measured ones warm the caches.
//
// Usage: korvessa_startup_bench [--runs N] [--warm-up N] [--max-time-ratio R]
//                               [--max-rss-ratio R] SHIM BARE_PROGRAM PROGRAM
// Prints every run, the medians, the ratios of the program's medians to the
// bare window's, and the files the program had mapped that the bare window
// had not. Exit status 1 when a run fails or a ratio is above its maximum
// (when one is given), 2 on wrong usage.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
    std::string program;
};

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: korvessa_startup_bench [--runs N] [--warm-up N] "
                         "[--max-time-ratio R] [--max-rss-ratio R] SHIM BARE_PROGRAM PROGRAM\n");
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
                                argument == "--max-time-ratio" || argument == "--max-rss-ratio";
        if (!takesValue) {
            if (argument.rfind("--", 0) == 0)
                usage();
            operands.push_back(argument);
            continue;
        }
        if (i + 1 >= argc)
            usage();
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
    if (operands.size() != 3 || options.runs < 1 || options.runs > 1000 || options.warmUp > 100)
        usage();
    options.shim = operands[0];
    options.bare = operands[1];
    options.program = operands[2];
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
    const std::int64_t deadline = start + std::int64_t{TimeoutSeconds} * 1000000000;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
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
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run = readRun(outPath, program, options);
    else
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

struct Summary {
    double timeMs;
    double rssMb;
};

Summary summarise(const char* name, const std::vector<Run>& runs) {
    std::vector<double> times;
    std::vector<double> rss;
    for (const Run& run : runs) {
        times.push_back(run.firstPaintMs);
        rss.push_back(static_cast<double>(run.peakRssKb) / 1024);
    }
    const Summary summary{median(times), median(rss)};
    std::printf("%-8s first paint median %7.2f ms (min %7.2f, max %7.2f); peak RSS median %6.2f MB "
                "(min %6.2f, max %6.2f)\n",
                name, summary.timeMs, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), summary.rssMb,
                *std::min_element(rss.begin(), rss.end()),
                *std::max_element(rss.begin(), rss.end()));
    return summary;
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
    const std::string programs[2] = {options.bare, options.program};
    std::vector<Run> runs[2];
    std::printf("run  %-12s %-12s  %-10s %-10s\n", "bare ms", "program ms", "bare MB",
                "program MB");
    for (int pair = -options.warmUp; pair < options.runs; ++pair) {
        std::optional<Run> measured[2];
        const int first = (pair + options.warmUp) % 2;
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (first + turn) % 2;
            measured[which] = runOnce(programs[which], options);
            if (!measured[which])
                return 1;
        }
        if (pair < 0)
            continue;
        std::printf("%3d  %-12.2f %-12.2f  %-10.2f %-10.2f\n", pair + 1, measured[0]->firstPaintMs,
                    measured[1]->firstPaintMs, measured[0]->peakRssKb / 1024.0,
                    measured[1]->peakRssKb / 1024.0);
        for (int which = 0; which < 2; ++which)
            runs[which].push_back(*measured[which]);
    }
    std::printf("\nfirst paint: bare %s, program %s\n", runs[0].back().paint.c_str(),
                runs[1].back().paint.c_str());
    const Summary bare = summarise("bare", runs[0]);
    const Summary program = summarise("program", runs[1]);
    const double timeRatio = program.timeMs / bare.timeMs;
    const double rssRatio = program.rssMb / bare.rssMb;
    std::printf("ratio    first paint %.3f, peak RSS %.3f (medians of %d runs each)\n", timeRatio,
                rssRatio, options.runs);

    std::printf("\nmapped by the program, not by the bare window:\n");
    for (const std::string& file : runs[1].back().mapped)
        if (!runs[0].back().mapped.count(file))
            std::printf("  %-8s %s\n", kindOf(file), file.c_str());

    bool withinLimits = true;
    if (options.maxTimeRatio > 0 && timeRatio > options.maxTimeRatio) {
        std::printf("first paint ratio %.3f is above %.3f\n", timeRatio, options.maxTimeRatio);
        withinLimits = false;
    }
    if (options.maxRssRatio > 0 && rssRatio > options.maxRssRatio) {
        std::printf("peak RSS ratio %.3f is above %.3f\n", rssRatio, options.maxRssRatio);
        withinLimits = false;
    }
    return withinLimits ? 0 : 1;
}
