// A memo of NormalCdf's results for a caller that asks for many, such as a
// batch run: one table that every thread of the run shares, of a fixed size
// chosen when it is made.
//
// Each argument, by its exact bits, has a few places in the table, tried in
// turn; a place is filled once, with the argument and its result, and never
// changed after, so that a thread that finds an argument finds its result:
// no lock is taken and nothing waits. Once an argument's places are all
// taken by others, its result is integrated afresh each time. An integration
// that did not converge is never kept, so that every call reports it, as it
// would without the memo. With no memory for the table, nothing is kept.
#pragma once

#include "core/distribution/NormalDistribution.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace korvessa {

// Where a memo's table lives: zeroed memory of so many bytes, and its
// release. Unset, the C library's (calloc and free). A caller may give
// memory that the system backs with large pages, which the table's places,
// reached at random, then find with far fewer misses of the processor's
// address translation.
struct TableMemory {
    void* (*allocate)(std::size_t bytes) = nullptr; // zeroed; nullptr without memory
    void (*release)(void* memory, std::size_t bytes) = nullptr;
};

class NormalCdfMemo {
public:
    // 2^20 places of 16 bytes, 16 MB at most (the system provides the
    // pages as they are filled): room for the distinct arguments of about
    // 10^6 cases with scores in tenths.
    static constexpr int DefaultPlaceBits = 20;

    explicit NormalCdfMemo(int placeBits = DefaultPlaceBits, TableMemory memory = {}) noexcept;
    ~NormalCdfMemo();
    NormalCdfMemo(const NormalCdfMemo&) = delete;
    NormalCdfMemo& operator=(const NormalCdfMemo&) = delete;

    // NormalCdf(x), the same bits, from the table when it holds x. Any
    // number of threads may call it at once.
    Estimate NormalCdf(double x);

    // Starts bringing the places x may take in from memory, so that a
    // NormalCdf(x) soon after finds them at hand: a caller that knows several
    // arguments ahead has their memory fetched together rather than one
    // after another. Changes nothing else.
    void prefetch(double x) const noexcept;

    // Writes to the next piece of the table that no caller has written to
    // yet, changing nothing it holds; false once every piece has been. Threads
    // that share the table write to the whole of it first, each taking pieces
    // in turn: the system lends a page that is read before it is written
    // the one page of zeros, and on the first write to it replaces it, which
    // makes every processor that runs the program forget the old one (an
    // interruption of each, once for every page of the table).
    bool touchNextPiece() noexcept;

    // How many places hold a result (a count over the whole table).
    std::size_t filledPlaces() const;

private:
    struct Place {
        std::atomic<std::uint64_t> key;
        std::atomic<std::uint64_t> value; // the result's bits
    };

    bool find(std::uint64_t key, double& value) const;
    void remember(std::uint64_t key, double value);
    std::size_t placeOf(std::uint64_t key) const;

    Place* m_places;
    TableMemory m_memory;
    int m_placeBits;
    std::size_t m_placeMask;
    std::atomic<std::size_t> m_piecesTouched{0};
};

} // namespace korvessa
