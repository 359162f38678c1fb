// The quick exponential against the x87 running ExtendedExp's steps: wherever
// the quick path answers, its bits are the hardware's. Built where Extended
// is the x87's own long double.
#include "core/distribution/ExtendedExpQuick.h"
#include "core/distribution/ExtendedExp.h"

#include "support/X87Bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace korvessa;

namespace {

struct Tally {
    long answered = 0;
    long declined = 0;
    int wrong = 0;
};

void check(long double x, Tally& tally) {
    long double quick = 0;
    if (!QuickExtendedExp(x, quick)) {
        ++tally.declined;
        return;
    }
    ++tally.answered;
    const X87Bits steps = bitsOf(ExtendedExpBySteps(x));
    if (!(bitsOf(quick) == steps) && ++tally.wrong <= 5)
        ADD_FAILURE() << std::hexfloat << "e^" << x << ": quick " << shown(bitsOf(quick))
                      << ", steps " << shown(steps);
}

// x and its neighbours, a few units of the last place either way.
void checkAround(long double x, Tally& tally) {
    long double below = x;
    long double above = x;
    check(x, tally);
    for (int i = 0; i < 3; ++i) {
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
        check(below, tally);
        check(above, tally);
    }
}

// The density's arguments, -z^2/2 as the integration forms them from a double
// z, for scores up to 12 standard deviations from the mean.
TEST(QuickExtendedExp, GivesTheStepsBitsForTheDensitysArguments) {
    Tally tally;
    for (int i = 0; i <= 1200000; ++i) {
        const long double z = static_cast<double>(i * 1e-5);
        check(-(z * 0.5L) * z, tally);
    }
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> scores(-12.0, 12.0);
    for (int i = 0; i < 300000; ++i) {
        const long double z = scores(random);
        check(-(z * 0.5L) * z, tally);
    }
    EXPECT_EQ(tally.wrong, 0);
    // The quick path is there to answer: nearly always.
    EXPECT_GT(tally.answered, 100 * tally.declined);
}

TEST(QuickExtendedExp, GivesTheStepsBitsAcrossItsRange) {
    Tally tally;
    std::mt19937_64 random(23);
    std::uniform_real_distribution<long double> whole(-8191.9L, 8191.9L);
    std::uniform_real_distribution<long double> unit(-1.0L, 1.0L);
    for (int i = 0; i < 200000; ++i) {
        check(whole(random), tally);
        check(unit(random), tally);
        check(unit(random) * 1e-10L, tally);
        check(unit(random) * 1e-30L, tally);
        check(std::ldexp(unit(random), -890), tally);
    }
    // Each reduction point, where r is near 0, and the points halfway
    // between, where |r| is largest.
    for (int j = -4000; j <= 4000; ++j) {
        const long double step = 0.693147180559945309417232121458176568L / 256;
        checkAround(j * step, tally);
        checkAround((j + 0.5L) * step, tally);
    }
    // The edges of the quick range, and the smallest arguments either side of 0.
    for (const long double x : {0x1p13L, -0x1p13L, 0x1p-900L, -0x1p-900L, 0x1p-899L, -0x1p-899L,
                                8191.99L, -8191.99L, 1.0L, -1.0L})
        checkAround(x, tally);
    EXPECT_EQ(tally.wrong, 0);
}

TEST(QuickExtendedExp, ZeroGivesOneAndTheRestIsLeftToTheSteps) {
    long double result = 0;
    ASSERT_TRUE(QuickExtendedExp(0.0L, result));
    EXPECT_TRUE(bitsOf(result) == bitsOf(1.0L));
    ASSERT_TRUE(QuickExtendedExp(-0.0L, result));
    EXPECT_TRUE(bitsOf(result) == bitsOf(1.0L));
    for (const long double x :
         {0x1p13L, -0x1p13L, 20000.0L, 0x1p-901L, -0x1p-1000L, static_cast<long double>(INFINITY),
          static_cast<long double>(-INFINITY), static_cast<long double>(NAN)})
        EXPECT_FALSE(QuickExtendedExp(x, result)) << static_cast<double>(x);
}

} // namespace
