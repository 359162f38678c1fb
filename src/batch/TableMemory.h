// The memory of a run's memo table (NormalCdfMemo): where the system can back
// it with large pages, memory it is asked to (the table's 16 MB on eight
// pages of 2 MB rather than 4,096 of 4 KB: its places, reached at random,
// then miss the processor's address translation far less often, and its
// pages are faulted in eight times rather than thousands). TableMemoryLinux.cpp
// and TableMemoryDefault.cpp (the C library's memory) implement it, and the
// build takes the one of the target system.
#pragma once

#include "core/distribution/NormalCdfMemo.h"

korvessa::TableMemory largePageTableMemory();
