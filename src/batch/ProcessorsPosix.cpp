/*
 * Counts the processors in the calling thread's affinity mask, falling back on the hardware's
 * count, or 1 if that is unknown.
 */
#include "batch/Processors.h"

#include "batch/CommandLine.h"

#include <algorithm>
#include <sched.h>
#include <thread>

int availableProcessors() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int mostThreads() {
    return MaxJobs;
}
