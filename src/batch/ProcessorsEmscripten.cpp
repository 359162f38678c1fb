// Under node (WebAssembly): the threads the build made at start-up are all
// it can run (KORVESSA_WEB_THREADS, emscripten's pthread pool); a thread
// asked for beyond them would never start.
#include "batch/Processors.h"

#include <algorithm>
#include <thread>

int availableProcessors() {
    return std::max(1,
                    std::min(static_cast<int>(std::thread::hardware_concurrency()), mostThreads()));
}

int mostThreads() {
    return KORVESSA_WEB_THREADS;
}
