// SoftExtended against the x87 (x86-64 only): the input's bytes make two
// values, a double and a scale; every operation of the software type must
// give the hardware's bits (NaNs included: of two NaNs with the same
// significand, either may come back), and its %Le text the C library's.
#include "FuzzCheck.h"
#include "core/extended/Extended.h"
#include "core/extended/SoftExtended.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using namespace korvessa;

namespace {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the fuzz target compares with the x87");

struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
};

bool same(Bits a, Bits b) {
    return a.signExponent == b.signExponent && a.significand == b.significand;
}

bool isNaN(Bits b) {
    return (b.signExponent & 0x7fff) == 0x7fff && (b.significand << 1) != 0;
}

// The integer bit as the format wants it (the x87 rejects the other forms).
Bits canonical(Bits b) {
    if ((b.signExponent & 0x7fff) == 0)
        b.significand &= ~SoftExtended::IntegerBit;
    else
        b.significand |= SoftExtended::IntegerBit;
    return b;
}

long double hardware(Bits b) {
    long double x = 0;
    unsigned char bytes[sizeof x] = {};
    std::memcpy(bytes, &b.significand, 8);
    std::memcpy(bytes + 8, &b.signExponent, 2);
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

Bits bitsOf(long double x) {
    unsigned char bytes[sizeof x] = {};
    std::memcpy(bytes, &x, sizeof x);
    Bits b{};
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.signExponent, bytes + 8, 2);
    return b;
}

Bits bitsOf(SoftExtended x) {
    return {x.signExponent(), x.significand()};
}

std::uint64_t bitsOf(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, 8);
    return b;
}

void check(Bits a, Bits b, Bits soft, long double hard) {
    const Bits expected = bitsOf(hard);
    if (same(soft, expected))
        return;
    const bool eitherNaN = isNaN(a) && isNaN(b) && a.significand == b.significand &&
                           soft.significand == expected.significand;
    if (eitherNaN && isNaN(soft))
        return;
    std::fprintf(stderr, "a %04x:%016llx b %04x:%016llx: software %04x:%016llx, x87 %04x:%016llx\n",
                 a.signExponent, static_cast<unsigned long long>(a.significand), b.signExponent,
                 static_cast<unsigned long long>(b.significand), soft.signExponent,
                 static_cast<unsigned long long>(soft.significand), expected.signExponent,
                 static_cast<unsigned long long>(expected.significand));
    FUZZ_CHECK(false);
}

template <typename T> T take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void checkBinary(Bits a, Bits b) {
    // Through memory, so that the compiler computes at run time.
    volatile long double vx = hardware(a);
    volatile long double vy = hardware(b);
    const long double x = vx;
    const long double y = vy;
    const SoftExtended p = SoftExtended::fromBits(a.signExponent, a.significand);
    const SoftExtended q = SoftExtended::fromBits(b.signExponent, b.significand);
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

void checkUnary(Bits a, int scale, int precision) {
    volatile long double vx = hardware(a);
    const long double x = vx;
    const SoftExtended p = SoftExtended::fromBits(a.signExponent, a.significand);
    const Bits none{};
    check(a, none, bitsOf(sqrt(p)), std::sqrt(x));
    check(a, none, bitsOf(-p), -x);
    check(a, none, bitsOf(abs(p)), std::fabs(x));
    volatile double vd = static_cast<double>(x);
    FUZZ_CHECK(bitsOf(static_cast<double>(p)) == bitsOf(static_cast<double>(vd)));
    if (!std::isnan(x)) {
        check(a, none, bitsOf(ldexp(p, scale)), std::ldexp(x, scale));
        if (std::fabs(x) < 0x1p62L) {
            FUZZ_CHECK(llrint(p) == std::llrint(x));
            FUZZ_CHECK(static_cast<long long>(p) == static_cast<long long>(x));
        }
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
        FUZZ_CHECK(same(bitsOf(p), bitsOf(x)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bits a = canonical({take<std::uint16_t>(data, size), take<std::uint64_t>(data, size)});
    const Bits b = canonical({take<std::uint16_t>(data, size), take<std::uint64_t>(data, size)});
    const double d = take<double>(data, size);
    const int scale = take<std::int16_t>(data, size);
    const int precision = take<std::uint8_t>(data, size) % 40;
    checkBinary(a, b);
    checkBinary(b, a);
    checkUnary(a, scale, precision);
    checkUnary(b, -scale, precision);
    checkFromDouble(d);
    return 0;
}
