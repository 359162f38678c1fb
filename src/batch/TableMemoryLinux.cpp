#include "batch/TableMemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

// Anonymous memory (zeroed) starting on a large page's boundary, which the
// system is asked to back with large pages; where it does not, the small
// pages serve as before.
void* mappedForLargePages(std::size_t bytes) {
    void* mapped = mmap(nullptr, bytes + LargePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t end = aligned + bytes;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (start + bytes + LargePage > end)
        munmap(reinterpret_cast<void*>(end), start + bytes + LargePage - end);
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes, MADV_HUGEPAGE); // a request, which the system may refuse
#endif
    return memory;
}

void unmapped(void* memory, std::size_t bytes) {
    munmap(memory, bytes);
}

} // namespace

korvessa::TableMemory largePageTableMemory() {
    return {mappedForLargePages, unmapped};
}
