#include "batch/Processors.h"

#include "batch/CommandLine.h"

#include <algorithm>
#include <bitset>
#include <windows.h>

int availableProcessors() {
    // A process restricted to some processors (start /affinity) has them in
    // its affinity mask. One that is not may run on every processor, in
    // every processor group where there are more than 64.
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    const int all = static_cast<int>(::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != system)
        return std::max(1, static_cast<int>(std::bitset<64>(process).count()));
    return std::max(1, all);
}

int mostThreads() {
    return MaxJobs;
}
