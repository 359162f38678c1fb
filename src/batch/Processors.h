// How many jobs --jobs gives by default: the processors that this process may
// run on. ProcessorsPosix.cpp, ProcessorsWindows.cpp and
// ProcessorsEmscripten.cpp implement it, and the build takes the one of the
// target system.
#pragma once

// The number of processors this process may run on (at least 1).
int availableProcessors();

// The most jobs the build can run at once: MaxJobs, but for WebAssembly the
// threads it makes at start-up (ProcessorsEmscripten.cpp).
int mostThreads();
