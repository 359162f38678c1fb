// SoftExtended's division of 128 by 64 bits in 32-bit digits (what
// WebAssembly and 64-bit ARM use) against the compiler's 128-bit division.
#include "core/extended/WideArithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using namespace korvessa;

namespace {

void expectQuotient(std::uint64_t high, std::uint64_t divisor) {
    const SoftExtendedWide numerator = static_cast<SoftExtendedWide>(high) << 64;
    std::uint64_t remainder = 0;
    const std::uint64_t quotient = DivideWide(high, divisor, remainder);
    EXPECT_EQ(quotient, static_cast<std::uint64_t>(numerator / divisor))
        << std::hex << high << " / " << divisor;
    EXPECT_EQ(remainder, static_cast<std::uint64_t>(numerator % divisor))
        << std::hex << high << " / " << divisor;
}

TEST(WideDivision, GivesTheQuotientAndRemainderOf128By64Bits) {
    constexpr std::uint64_t Top = std::uint64_t{1} << 63;
    constexpr std::uint64_t All = ~std::uint64_t{0};
    // Divisors at the ends of their range and where a digit's estimate is
    // one or two too large (low halves all ones or zero).
    const std::uint64_t divisors[] = {Top,
                                      Top + 1,
                                      All,
                                      All - 1,
                                      Top | 0xffffffffu,
                                      All << 32,
                                      (All << 32) | 1,
                                      0x8000000100000000u,
                                      0xC000000000000000u,
                                      0xFFFFFFFF00000001u};
    for (const std::uint64_t divisor : divisors)
        for (const std::uint64_t high :
             {std::uint64_t{0}, std::uint64_t{1}, divisor - 1, divisor / 2, divisor >> 32,
              divisor - (divisor >> 32), std::uint64_t{0xffffffffu}, Top - 1, Top})
            if (high < divisor)
                expectQuotient(high, divisor);
    std::mt19937_64 random(29);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t divisor = random() | Top;
        std::uint64_t high = random();
        if (i % 4 == 0)
            high = divisor - 1 - (random() & 0xffff);
        if (high >= divisor)
            high -= divisor;
        expectQuotient(high, divisor);
    }
}

} // namespace
