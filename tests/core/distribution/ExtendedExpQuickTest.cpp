// The quick exponential against the x87 running ExtendedExp's steps: wherever
// the quick path answers, its bits are the hardware's. Built where Extended
// is the x87's own long double.
#include "core/distribution/ExtendedExpQuick.h"
#include "core/distribution/ExtendedExp.h"
#include "core/distribution/NormalDistribution.h"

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

// Four arguments side by side give, lane by lane, what each gives alone:
// arguments in and out of the quick range, 0, infinities and NaNs mixed in
// every lane.
TEST(QuickExtendedExps, EachLaneGivesWhatItsArgumentGivesAlone) {
    const long double special[] = {0.0L,
                                   -0.0L,
                                   0x1p13L,
                                   -20000.0L,
                                   0x1p-950L,
                                   static_cast<long double>(INFINITY),
                                   static_cast<long double>(NAN)};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> scores(-12.0, 12.0);
    std::uniform_int_distribution<int> pick(0, 9);
    int wrong = 0;
    for (int round = 0; round < 200000; ++round) {
        ExtendedBits x[QuickExpLanes];
        for (ExtendedBits& lane : x) {
            const int which = pick(random);
            const long double z = scores(random);
            lane = ExtendedBitsOf(which < 7 && round % 5 == 0 ? special[which] : -(z * 0.5L) * z);
        }
        ExtendedBits result[QuickExpLanes];
        bool answered[QuickExpLanes];
        QuickExtendedExps(x, result, answered);
        for (int i = 0; i < QuickExpLanes; ++i) {
            ExtendedBits alone{};
            const bool answeredAlone = QuickExtendedExp(x[i], alone);
            const bool same = answered[i] == answeredAlone &&
                              (!answeredAlone || (result[i].signExponent == alone.signExponent &&
                                                  result[i].significand == alone.significand));
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << "lane " << i << " of round " << round;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The density's operations, done in the software type on the values' bits,
// against the x87 doing them: -x^2/2 as (-x/2) x, e^ by the steps, the
// product with the constant, the rounding to double.
TEST(NormalDensity, GivesTheX87sBits) {
    constexpr long double Constant = 0xCC42299B2EF00287p-65L; // 0.39894228
    const auto x87 = [&](double x) {
        const long double minusHalf = -0.5L * x;
        return static_cast<double>(ExtendedExpBySteps(minusHalf * x) * Constant);
    };
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> near(-12.0, 12.0);
    std::uniform_real_distribution<double> far(-200.0, 200.0);
    int wrong = 0;
    const auto check = [&](double x) {
        if (NormalDensity(x) != x87(x) && ++wrong <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << NormalDensity(x) << " against "
                          << x87(x);
    };
    for (int i = 0; i < 300000; ++i) {
        check(near(random));
        check(far(random));
    }
    for (const double x : {0.0, -0.0, 0x1p-1074, 0x1p-1022, 1e-300, 38.5, 40.0, 150.0, 1e10,
                           static_cast<double>(INFINITY)})
        check(x);
    EXPECT_EQ(wrong, 0);
}

} // namespace
