// Windows (large pages need a privilege users do not have) and WebAssembly
// (one linear memory): the C library's memory.
#include "batch/TableMemory.h"

korvessa::TableMemory largePageTableMemory() {
    return {};
}
