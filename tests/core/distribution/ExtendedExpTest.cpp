// The program's own exponential against a quad-precision one (GCC's
// libquadmath): correctly rounded to long double wherever the exact value is
// not too near a halfway point, which makes it agree on every platform.
// Built where long double is the x87 format, for the hardware's Extended and
// for SoftExtended alike.
#include "core/distribution/ExtendedExp.h"

#include "support/ExtendedLongDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <quadmath.h>
#include <random>

using namespace korvessa;

namespace {

long double Exp(long double x) {
    return ToLongDouble(ExtendedExp(ToExtended(x)));
}

// e^x rounded to long double, when the quad-precision value tells it: false
// when that value lies so near a halfway point between two long doubles that
// its own error could decide the rounding.
bool correctlyRounded(long double x, long double& rounded) {
    const __float128 exact = expq(static_cast<__float128>(x));
    rounded = static_cast<long double>(exact);
    const __float128 above = std::nextafter(rounded, std::numeric_limits<long double>::infinity());
    const __float128 below = std::nextafter(rounded, -std::numeric_limits<long double>::infinity());
    const __float128 ulp = (above - below) / 2;
    const __float128 fromHalfway =
        fabsq(fabsq(exact - static_cast<__float128>(rounded)) - ulp / 2) / ulp;
    return fromHalfway > static_cast<__float128>(1e-12);
}

// Counts the arguments whose result is not the correctly rounded one (and
// shows the first few).
template <class Arguments> int misroundedAmong(Arguments arguments) {
    int misrounded = 0;
    arguments([&](long double x) {
        long double expected = 0;
        if (!correctlyRounded(x, expected))
            return;
        const long double got = Exp(x);
        if (got != expected && ++misrounded <= 5)
            ADD_FAILURE() << "ExtendedExp(" << static_cast<double>(x) << ") is off by "
                          << static_cast<double>((got - expected) / (expected * LDBL_EPSILON))
                          << " units in the last place";
    });
    return misrounded;
}

// The density's arguments, -z^2/2 for scores up to 12 standard deviations
// from the mean, as the integration meets them.
TEST(ExtendedExp, IsCorrectlyRoundedForTheDensitysArguments) {
    EXPECT_EQ(misroundedAmong([](auto check) {
                  for (int i = 0; i <= 400000; ++i) {
                      const double z = i * 3e-5;
                      check(-0.5L * z * z);
                  }
              }),
              0);
}

TEST(ExtendedExp, IsCorrectlyRoundedAcrossItsRange) {
    EXPECT_EQ(misroundedAmong([](auto check) {
                  std::mt19937_64 random(17);
                  std::uniform_real_distribution<long double> whole(-11350.0L, 11350.0L);
                  std::uniform_real_distribution<long double> small(-1.0L, 1.0L);
                  for (int i = 0; i < 100000; ++i) {
                      check(whole(random));
                      check(small(random));
                      check(small(random) * 1e-10L);
                  }
                  // Each table entry, and the arguments on either side of it.
                  for (int j = -640; j <= 640; ++j) {
                      const long double x = j * 0.693147180559945309417232121458176568L / 64;
                      check(x);
                      check(std::nextafter(x, 1.0L));
                      check(std::nextafter(x, -1.0L));
                  }
              }),
              0);
}

TEST(ExtendedExp, EdgesOfItsRange) {
    const long double infinity = std::numeric_limits<long double>::infinity();
    const long double largest = std::numeric_limits<long double>::max();
    struct Case {
        long double x;
        long double expected;
    };
    const Case cases[] = {
        {0.0L, 1.0L},      {-0.0L, 1.0L},        {1.0L, 2.718281828459045235360287471352662498L},
        {-infinity, 0.0L}, {infinity, infinity}, {11357.0L, infinity},
        {-11400.0L, 0.0L}, {-1e4000L, 0.0L},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Exp(c.x), c.expected) << "ExtendedExp(" << static_cast<double>(c.x) << ")";
    EXPECT_TRUE(std::isnan(Exp(std::numeric_limits<long double>::quiet_NaN())));
    // The largest finite results and the smallest normal ones.
    EXPECT_LE(Exp(11356.5L), largest);
    EXPECT_GT(Exp(11356.5L), largest / 2);
    long double expected = 0;
    ASSERT_TRUE(correctlyRounded(-11355.0L, expected));
    EXPECT_EQ(Exp(-11355.0L), expected);
    // A subnormal result: within one unit of its last place.
    ASSERT_TRUE(correctlyRounded(-11380.0L, expected));
    EXPECT_LE(std::fabs(Exp(-11380.0L) - expected), std::numeric_limits<long double>::denorm_min());
}

} // namespace
