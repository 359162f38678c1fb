// The quick exponential against the x87 running the exponential's steps
// (x86-64 only): wherever the quick path answers, its
// bits must be the hardware's. The input's first ten bytes are an argument
// as the x87 holds it; a second argument of the same significand is placed
// where the quick path works (|x| < 2^13), its exponent from the next byte.
#include "FuzzCheck.h"
#include "core/distribution/ExtendedExp.h"
#include "core/distribution/ExtendedExpQuick.h"
#include "support/X87Bits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace korvessa;

namespace {

static_assert(KORVESSA_NATIVE_EXTENDED, "the fuzz target compares with the x87");

void check(X87Bits argument) {
    const X87Bits x = canonical(argument);
    long double quick = 0;
    if (!QuickExtendedExp(hardwareValue(x), quick))
        return;
    FUZZ_CHECK(bitsOf(quick) == bitsOf(ExtendedExpBySteps(hardwareValue(x))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10)
        return 0;
    X87Bits x{};
    std::memcpy(&x.significand, data, 8);
    std::memcpy(&x.signExponent, data + 8, 2);
    check(x);
    // From 2^-40 to 2^13, either sign.
    const int exponent = size > 10 ? data[10] % 53 - 40 : 0;
    x.signExponent = static_cast<std::uint16_t>((x.signExponent & 0x8000) | (16383 + exponent));
    check(x);
    return 0;
}
