// The software type's quick exponential against the x87 running the
// exponential's steps (x86-64 only): wherever the quick path answers, its
// bits must be the hardware's. The input's first ten bytes are an argument
// as the x87 holds it; a second argument of the same significand is placed
// where the quick path works (|x| < 2^13), its exponent from the next byte.
#include "FuzzCheck.h"
#include "core/distribution/ExtendedExp.h"
#include "core/distribution/ExtendedExpQuick.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace korvessa;

namespace {

static_assert(KORVESSA_NATIVE_EXTENDED, "the fuzz target compares with the x87");

void check(std::uint16_t signExponent, std::uint64_t significand) {
    // The integer bit as the format wants it (the x87 rejects the other forms).
    if ((signExponent & 0x7fff) == 0)
        significand &= ~SoftExtended::IntegerBit;
    else
        significand |= SoftExtended::IntegerBit;
    SoftExtended quick;
    if (!QuickExtendedExp(SoftExtended::fromBits(signExponent, significand), quick))
        return;
    const Extended x = ExtendedFromBits({signExponent, significand});
    const ExtendedBits steps = ExtendedBitsOf(ExtendedExp(x));
    FUZZ_CHECK(quick.signExponent() == steps.signExponent);
    FUZZ_CHECK(quick.significand() == steps.significand);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10)
        return 0;
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, data, 8);
    std::memcpy(&signExponent, data + 8, 2);
    check(signExponent, significand);
    // From 2^-40 to 2^13, either sign.
    const int exponent = size > 10 ? data[10] % 53 - 40 : 0;
    check(static_cast<std::uint16_t>((signExponent & 0x8000) | (16383 + exponent)), significand);
    return 0;
}
