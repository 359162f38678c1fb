// The software extended type's integer arithmetic on 128 bits, for
// processors whose widest multiplication or division gives 64.
#pragma once

#include <cstdint>

namespace korvessa {

__extension__ typedef unsigned __int128 SoftExtendedWide;

// Inlined where they are used: a call costs about as much as a sum.
#define KORVESSA_SOFT_INLINE inline __attribute__((always_inline))

// a * b as 128 bits: one instruction on 64-bit processors; four 32-bit
// products on WebAssembly, which would otherwise call a library routine.
KORVESSA_SOFT_INLINE void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high,
                                       std::uint64_t& low) {
#if defined(__x86_64__) || defined(__aarch64__)
    const SoftExtendedWide product = static_cast<SoftExtendedWide>(a) * b;
    high = static_cast<std::uint64_t>(product >> 64);
    low = static_cast<std::uint64_t>(product);
#else
    constexpr std::uint64_t Half = 0xffffffffu;
    const std::uint64_t aLow = a & Half;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & Half;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & Half) + (highLow & Half);
    high = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    low = (middle << 32) | (lowLow & Half);
#endif
}

// (high * 2^64) / divisor and what remains, for high < divisor and the
// divisor's top bit set: two quotient digits of 32 bits, each estimated
// by a 64-bit division and corrected (Knuth's algorithm D for 128 by 64
// bits), inline where the processor has no wider division than 64 bits
// (WebAssembly, 64-bit ARM), rather than a call of the library's 128-bit
// division for every quotient.
inline std::uint64_t DivideWide(std::uint64_t high, std::uint64_t divisor,
                                std::uint64_t& remainder) {
    constexpr std::uint64_t Base = std::uint64_t{1} << 32;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & (Base - 1);
    const auto digit = [&](std::uint64_t dividend) {
        std::uint64_t q = dividend / divisorHigh;
        std::uint64_t rest = dividend - q * divisorHigh;
        while (q >= Base || q * divisorLow > (rest << 32)) {
            --q;
            rest += divisorHigh;
            if (rest >= Base)
                break;
        }
        return q;
    };
    const std::uint64_t first = digit(high);
    const std::uint64_t middle = (high << 32) - first * divisor;
    const std::uint64_t second = digit(middle);
    remainder = (middle << 32) - second * divisor;
    return (first << 32) | second;
}

} // namespace korvessa
