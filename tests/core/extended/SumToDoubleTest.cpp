// SoftExtended's sum rounded to a double, told from the double sum and its
// error, against the x87 adding in extended precision and storing a double.
#include "core/extended/SoftExtended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using namespace korvessa;

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "compares with the x87");

std::uint64_t bitsOf(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

int wrong = 0;

void check(double a, double b) {
    const double expected = static_cast<double>(static_cast<long double>(a) + b);
    const double got = SoftExtended::sumToDouble(a, b);
    if (bitsOf(got) != bitsOf(expected) && !(std::isnan(got) && std::isnan(expected)) &&
        ++wrong <= 5)
        ADD_FAILURE() << std::hexfloat << a << " + " << b << ": " << got << ", the x87 "
                      << expected;
}

void checkBothOrders(double a, double b) {
    check(a, b);
    check(b, a);
    check(-a, -b);
}

// b placed so that a + b falls at, just inside and just outside the points
// where the extended sum lands halfway between two doubles: half a unit of
// a's last place, less half a unit of the extended format's, give or take a
// few units of b's own last place.
TEST(SumToDouble, HalfwayPointsOfBothRoundingsGiveTheX87sBits) {
    wrong = 0;
    std::mt19937_64 random(3);
    std::uniform_int_distribution<std::uint64_t> fraction(0, (std::uint64_t{1} << 52) - 1);
    for (int i = 0; i < 20000; ++i) {
        for (const int exponent : {-900, -30, 0, 1, 52, 600}) {
            const double a =
                std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction(random)), -52), exponent);
            const double unit = std::ldexp(1.0, exponent - 52);
            for (const double towardHalf : {0.5, 0.5 - 0x1p-12, 0.5 - 0x1p-11, 0.5 - 0x1p-13, 0.25,
                                            0.5 - 0x1p-12 - 0x1p-40}) {
                double b = towardHalf * unit;
                for (int step = 0; step < 3; ++step) {
                    checkBothOrders(a, b);
                    checkBothOrders(a, -b);
                    b = std::nextafter(b, 0.0);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SumToDouble, RandomSumsGiveTheX87sBits) {
    wrong = 0;
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> apart(0, 70);
    for (int i = 0; i < 1000000; ++i) {
        const double a = unit(random);
        checkBothOrders(a, std::ldexp(unit(random), -apart(random)));
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SumToDouble, EdgesGiveTheX87sBits) {
    wrong = 0;
    const double infinity = std::numeric_limits<double>::infinity();
    const double largest = std::numeric_limits<double>::max();
    const double smallest = std::numeric_limits<double>::min();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double values[] = {0.0,      -0.0,        1.0,       -1.0,       largest,
                             -largest, smallest,    -smallest, tiny,       -tiny,
                             infinity, -infinity,   NAN,       0x1p-960,   0x1p-1000,
                             1e300,    largest / 2, 0x1p53,    0x1p53 + 2, 0x1.fffffffffffffp0};
    for (const double a : values)
        for (const double b : values) {
            check(a, b);
            check(a, std::nextafter(b, 0.0));
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
