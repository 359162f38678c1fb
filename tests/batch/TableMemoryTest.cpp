// The memo table's memory as the batch command takes it: zeroed, the memo
// built on it giving the integration's bits, and on Linux starting on a
// large page's boundary.
#include "batch/TableMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace korvessa;

TEST(TableMemory, IsZeroedAndStartsOnALargePageWhereThereAreLargePages) {
    const TableMemory memory = largePageTableMemory();
    if (!memory.allocate)
        GTEST_SKIP() << "the C library's memory on this system";
    constexpr std::size_t bytes = std::size_t{16} << 20;
    auto* table = static_cast<unsigned char*>(memory.allocate(bytes));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table) % (std::size_t{2} << 20), 0u);
    for (std::size_t i = 0; i < bytes; i += 4093)
        ASSERT_EQ(table[i], 0) << i;
    EXPECT_EQ(table[bytes - 1], 0);
    std::memset(table, 0xA5, bytes); // every byte its own
    memory.release(table, bytes);
}

TEST(TableMemory, AMemoOnItGivesTheIntegrationsBits) {
    NormalCdfMemo onIt(NormalCdfMemo::DefaultPlaceBits, largePageTableMemory());
    NormalCdfMemo plain;
    for (int i = -2000; i <= 2000; ++i) {
        const double x = i * 0.00291;
        const Estimate a = onIt.NormalCdf(x);
        const Estimate b = plain.NormalCdf(x);
        ASSERT_EQ(std::memcmp(&a.value, &b.value, sizeof a.value), 0) << x;
        ASSERT_EQ(a.converged, b.converged) << x;
    }
    EXPECT_EQ(onIt.filledPlaces(), plain.filledPlaces());
}
