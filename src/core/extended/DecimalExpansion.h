// The exact decimal expansion of a binary number, significand * 2^power, for
// both formats: Extended's text in exponent notation where the C library
// has none for it (SoftExtended), and a double's whole digits beyond 2^64 in
// fixed notation (core/common/FloatChars.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace korvessa {

// value = digits * 10^tenPower, exactly: digits without leading zeros ("0"
// for zero).
struct DecimalExpansion {
    std::string digits;
    int tenPower;
};

// significand * 2^power: for power >= 0 a whole number; below, the digits
// of significand * 5^-power, which is the value times 10^-power.
DecimalExpansion ExactDecimal(std::uint64_t significand, int power);

} // namespace korvessa
