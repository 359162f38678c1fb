#include "core/distribution/NormalCdfMemo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace korvessa {

namespace {

// The places an argument may take, from its own on: within one or two
// cache lines.
constexpr std::size_t ProbeLength = 8;

// Neither key is ever remembered: +0 and NaN are the arguments whose
// integration does not converge. A place holds EmptyKey until a thread
// claims it (ClaimedKey) to write its argument and result there.
constexpr std::uint64_t EmptyKey = 0;
constexpr std::uint64_t ClaimedKey = 0x7ff8c1a1bed00000u; // a NaN

// Pieces of the table written to at once: 64 pages of 4 KB (a page of a
// larger size is written to as often as it holds these).
constexpr std::size_t PlacesPerPage = 4096 / 16;
constexpr std::size_t PlacesPerPiece = 64 * PlacesPerPage;

std::uint64_t bitsOf(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double doubleOf(std::uint64_t bits) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace

namespace {

void* zeroedByCalloc(std::size_t bytes) {
    return std::calloc(bytes, 1);
}

void releasedByFree(void* memory, std::size_t) {
    std::free(memory);
}

TableMemory orCalloc(TableMemory memory) {
    if (memory.allocate && memory.release)
        return memory;
    return {zeroedByCalloc, releasedByFree};
}

} // namespace

NormalCdfMemo::NormalCdfMemo(int placeBits, TableMemory memory) noexcept
    : m_places(nullptr), m_memory(orCalloc(memory)), m_placeBits(placeBits),
      m_placeMask((std::size_t{1} << placeBits) - 1) {
    static_assert(std::is_trivially_default_constructible_v<Place> &&
                      std::is_trivially_destructible_v<Place>,
                  "the places are made on zeroed memory without writing to it");
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
    // Zeroed memory, which the system provides page by page as places are
    // filled; every place starts as EmptyKey.
    const std::size_t count = m_placeMask + 1;
    void* zeroed = m_memory.allocate(count * sizeof(Place));
    if (!zeroed)
        return;
    m_places = static_cast<Place*>(zeroed);
    for (std::size_t i = 0; i < count; ++i)
        new (&m_places[i]) Place; // trivial: nothing is written
}

NormalCdfMemo::~NormalCdfMemo() {
    if (m_places)
        m_memory.release(m_places, (m_placeMask + 1) * sizeof(Place));
}

// Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
std::size_t NormalCdfMemo::placeOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - m_placeBits));
}

// A place's value is written before its key, the key with release ordering
// and read with acquire ordering: a thread that reads the argument's key
// reads the value written with it. Places fill in the order they are tried,
// so an empty one ends the search.
bool NormalCdfMemo::find(std::uint64_t key, double& value) const {
    const std::size_t first = placeOf(key);
    for (std::size_t i = 0; i < ProbeLength; ++i) {
        const Place& place = m_places[(first + i) & m_placeMask];
        const std::uint64_t held = place.key.load(std::memory_order_acquire);
        if (held == key) {
            value = doubleOf(place.value.load(std::memory_order_relaxed));
            return true;
        }
        if (held == EmptyKey)
            return false;
    }
    return false;
}

// Claims the first empty place (unless another thread has just remembered
// the same argument) and fills it; with none left, keeps nothing.
void NormalCdfMemo::remember(std::uint64_t key, double value) {
    const std::size_t first = placeOf(key);
    for (std::size_t i = 0; i < ProbeLength; ++i) {
        Place& place = m_places[(first + i) & m_placeMask];
        std::uint64_t held = EmptyKey;
        if (place.key.compare_exchange_strong(held, ClaimedKey, std::memory_order_relaxed)) {
            place.value.store(bitsOf(value), std::memory_order_relaxed);
            place.key.store(key, std::memory_order_release);
            return;
        }
        if (held == key)
            return;
    }
}

void NormalCdfMemo::prefetch(double x) const noexcept {
    if (m_places)
        __builtin_prefetch(&m_places[placeOf(bitsOf(x))]);
}

Estimate NormalCdfMemo::NormalCdf(double x) {
    const std::uint64_t key = bitsOf(x);
    // The marks of an empty or claimed place are no argument's key (their
    // integrations do not converge anyway).
    const bool kept = m_places && key != EmptyKey && key != ClaimedKey;
    double known = 0;
    if (kept && find(key, known))
        return {known, true};
    const Estimate p = korvessa::NormalCdf(x);
    if (kept && p.converged)
        remember(key, p.value);
    return p;
}

bool NormalCdfMemo::touchNextPiece() noexcept {
    static_assert(sizeof(Place) * PlacesPerPage == 4096);
    if (!m_places || m_piecesTouched.load(std::memory_order_relaxed) * PlacesPerPiece > m_placeMask)
        return false;
    const std::size_t first =
        m_piecesTouched.fetch_add(1, std::memory_order_relaxed) * PlacesPerPiece;
    if (first > m_placeMask)
        return false;
    const std::size_t end = std::min(first + PlacesPerPiece, m_placeMask + 1);
    // An addition of nothing: a write that leaves a place another thread is
    // filling as that thread leaves it.
    for (std::size_t i = first; i < end; i += PlacesPerPage)
        m_places[i].key.fetch_add(0, std::memory_order_relaxed);
    return true;
}

std::size_t NormalCdfMemo::filledPlaces() const {
    std::size_t filled = 0;
    if (m_places)
        for (std::size_t i = 0; i <= m_placeMask; ++i) {
            const std::uint64_t held = m_places[i].key.load(std::memory_order_acquire);
            filled += held != EmptyKey && held != ClaimedKey;
        }
    return filled;
}

} // namespace korvessa
