// SoftExtended against the x87 (x86-64 only): the input's bytes make two
// values, a double and a scale; every operation of the software type must
// give the hardware's bits (NaNs included: of two NaNs with the same
// significand, either may come back), and its %Le text the C library's.
#include "FuzzCheck.h"
#include "core/extended/Extended.h"
#include "core/extended/SoftExtended.h"
#include "support/X87Bits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using namespace korvessa;

namespace {

// The comparison needs a long double of the 80-bit format, with its 64-bit significand; where the
// type is a plain double or a quad, the build stops here.
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the fuzz target compares with the x87");

// Bits tell -0 from +0 and let a NaN match itself, which == on doubles would not.
std::uint64_t doubleBits(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, 8);
    return b;
}

// The operands serve to judge NaN results and to print a mismatch; a unary operation passes a
// zeroed b.
void check(X87Bits a, X87Bits b, X87Bits soft, long double hard) {
    const X87Bits expected = bitsOf(hard);
    if (sameAsX87(a, b, soft, expected))
        return;
    std::fprintf(stderr, "a %s b %s: software %s, x87 %s\n", shown(a).c_str(), shown(b).c_str(),
                 shown(soft).c_str(), shown(expected).c_str());
    FUZZ_CHECK(false);
}

// Consumes the front of the input through both references. When bytes run short the rest of the
// value stays zero: 01 02 03 read as a 64-bit number gives 0x030201, and every later take gives 0.
template <typename T> T take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void checkBinary(X87Bits a, X87Bits b) {
    // Through memory, so that the compiler computes at run time.
    volatile long double vx = hardwareValue(a);
    volatile long double vy = hardwareValue(b);
    const long double x = vx;
    const long double y = vy;
    const SoftExtended p = softwareValue(a);
    const SoftExtended q = softwareValue(b);
    check(a, b, bitsOf(p + q), x + y);
    check(a, b, bitsOf(p - q), x - y);
    check(a, b, bitsOf(p * q), x * y);
    check(a, b, bitsOf(p / q), x / y);
    FUZZ_CHECK((p < q) == (x < y));
    FUZZ_CHECK((p <= q) == (x <= y));
    FUZZ_CHECK((p > q) == (x > y));
    FUZZ_CHECK((p >= q) == (x >= y));
    FUZZ_CHECK((p == q) == (x == y));
    FUZZ_CHECK((p != q) == (x != y));
}

void checkUnary(X87Bits a, int scale, int precision) {
    volatile long double vx = hardwareValue(a);
    const long double x = vx;
    const SoftExtended p = softwareValue(a);
    const X87Bits none{};
    check(a, none, bitsOf(sqrt(p)), std::sqrt(x));
    check(a, none, bitsOf(-p), -x);
    check(a, none, bitsOf(abs(p)), std::fabs(x));
    volatile double vd = static_cast<double>(x);
    FUZZ_CHECK(doubleBits(static_cast<double>(p)) == doubleBits(static_cast<double>(vd)));
    if (!std::isnan(x)) {
        check(a, none, bitsOf(ldexp(p, scale)), std::ldexp(x, scale));
        // Below 2^62 the rounded and the truncated value both fit a long long; out of range the
        // hardware side would have no defined result to compare with. The two conversions differ:
        // 3.5 rounds to 4 but truncates to 3.
        if (std::fabs(x) < 0x1p62L) {
            FUZZ_CHECK(llrint(p) == std::llrint(x));
            FUZZ_CHECK(static_cast<long long>(p) == static_cast<long long>(x));
        }
        // Below 2^400 the exponent has at most three digits, so with 39 decimals the text takes 46
        // characters and fits the buffer.
        if (std::isfinite(x) && x != 0 && std::fabs(x) < 0x1p400L && std::fabs(x) > 0x1p-400L) {
            char text[128];
            std::snprintf(text, sizeof text, "%.*Le", precision, std::fabs(x));
            FUZZ_CHECK(ExactScientific(abs(p), precision) == text);
        }
    }
}

void checkFromDouble(double d) {
    const volatile double vd = d;
    const long double x = vd;
    const SoftExtended p(d);
    if (std::isnan(d))
        FUZZ_CHECK(p.isNaN() && bitsOf(p).significand == (bitsOf(x).significand));
    else
        FUZZ_CHECK(bitsOf(p) == bitsOf(x));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Braces fix the order of evaluation: two bytes of sign and exponent, then eight of
    // significand. Plain function arguments could be taken in either order.
    const X87Bits a = canonical({take<std::uint16_t>(data, size), take<std::uint64_t>(data, size)});
    const X87Bits b = canonical({take<std::uint16_t>(data, size), take<std::uint64_t>(data, size)});
    const double d = take<double>(data, size);
    // Sixteen bits reach past the format's whole exponent range, so ldexp also overflows and
    // underflows. Held as an int, -32768 can be negated below.
    const int scale = take<std::int16_t>(data, size);
    const int precision = take<std::uint8_t>(data, size) % 40;
    checkBinary(a, b);
    // Swapped operands give new cases for subtraction, division and the orderings.
    checkBinary(b, a);
    checkUnary(a, scale, precision);
    checkUnary(b, -scale, precision);
    checkFromDouble(d);
    return 0;
}
