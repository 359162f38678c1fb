// The program's own shortest text of a double and its reading of decimal
// numbers, against the C++ library's std::to_chars and std::from_chars. The
// reading rests on the C library's strtod rounding correctly, as glibc's and
// emscripten's do; Windows' does not, but there the program uses the C++
// library's (FromChars), and that test is skipped.
#include "core/common/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

std::string ours(double value) {
    char text[64];
    const auto result = ShortestToChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string library(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

#ifdef _WIN32
#define SKIP_WITHOUT_EXACT_C_LIBRARY() GTEST_SKIP() << "the C library's strtod is not exact"
#else
#define SKIP_WITHOUT_EXACT_C_LIBRARY()
#endif

void expectSameText(double value) {
    ASSERT_EQ(ours(value), library(value)) << std::hexfloat << value;
}

TEST(ShortestToChars, WritesWhatTheLibraryWritesForDirectedValues) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 100.0, 1e21, 1e22, 1e23,
                             123456789012.0, 1e-5, 1e-7, 0.8049455055170129, 5e-324,
                             2.2250738585072014e-308, 1.7976931348623157e308, 9007199254740993.0,
                             0.3, 2.0 / 3.0, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 4.35, 12345678.9, 1e16, 1e15,
                             // Whole numbers in fixed notation beyond 2^53 and 2^64,
                             // whose exact digits are not the shortest padded with zeros.
                             123456789012345680000.0, 98765432109876540000.0,
                             18446744073709551616.0, 9223372036854775808.0, 36028797018963970.0,
                             // Halfway cases and shortest numbers that end in zeros.
                             9007199254740993.0 * 2, 5e-310, 1e-300, 1.5, 2.5e-5, 0.125, 1e300,
                             std::ldexp(1.0, -1022) * 3};
    for (double v : values)
        expectSameText(v);
    EXPECT_EQ(ours(std::nan("")), "nan");
}

// Powers of two have the doubles below them closer than those above: the
// shortest text may lie above the correctly rounded one.
TEST(ShortestToChars, WritesWhatTheLibraryWritesForPowersOfTwo) {
    for (int power = -1074; power <= 1023; ++power)
        expectSameText(std::ldexp(1.0, power));
}

TEST(ShortestToChars, WritesWhatTheLibraryWritesForRandomDoubles) {
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> percent(0.0, 100.0);
    std::uniform_int_distribution<int> score(400, 1600);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        if (!std::isnan(any))
            expectSameText(any);
        expectSameText(percent(random));
        expectSameText(score(random) / 10.0);
    }
}

// Every binary exponent with significands of few and of many bits (a few
// bits leave the value or a bound a whole number of the decimal digit kept).
TEST(ShortestToChars, WritesWhatTheLibraryWritesForEveryExponent) {
    std::mt19937_64 random(73);
    for (std::uint64_t exponent = 0; exponent < 2047; ++exponent) {
        for (int i = 0; i < 40; ++i) {
            // From 52 bits down to none (a shift of 64 would be undefined).
            const std::uint64_t kept = random();
            const auto dropped = static_cast<unsigned>(12 + random() % 53);
            const auto moved = static_cast<unsigned>(random() % 52);
            const std::uint64_t fraction = dropped < 64 ? (kept >> dropped) << moved : 0;
            const std::uint64_t bits = exponent << 52 | (fraction & ((std::uint64_t{1} << 52) - 1));
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            expectSameText(value);
        }
    }
}

// Decimal fractions and whole numbers, as computed figures and counts are.
TEST(ShortestToChars, WritesWhatTheLibraryWritesForDecimals) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000; ++i) {
        const auto digits = static_cast<double>(random() % 100000000000000000u);
        const int power = static_cast<int>(random() % 48) - 24;
        expectSameText(digits * std::pow(10.0, power));
        expectSameText(digits / std::pow(10.0, -power));
        expectSameText(static_cast<double>(random() >> (random() % 64)));
    }
}

// Numbers of few digits and their neighbours: where such a number lies
// halfway between two doubles, it is the shortest text of the one whose
// significand is even (a bound that reads back) and not of the other.
TEST(ShortestToChars, WritesWhatTheLibraryWritesBesideShortDecimals) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t scale = 10;
        for (std::uint64_t n = random() % 8; n > 0; --n)
            scale *= 10;
        const double near = static_cast<double>(random() % scale) *
                            std::pow(10.0, static_cast<int>(random() % 40) - 10);
        expectSameText(near);
        expectSameText(std::nextafter(near, 0.0));
        expectSameText(std::nextafter(near, HUGE_VAL));
    }
}

struct Reading {
    double value;
    std::errc error;
    std::ptrdiff_t used;
};

Reading read(const std::string& text, bool library) {
    double value = -12345;
    const auto result = library ? std::from_chars(text.data(), text.data() + text.size(), value)
                                : DecimalFromChars(text.data(), text.data() + text.size(), value);
    return {value, result.ec, result.ptr - text.data()};
}

TEST(DecimalFromChars, ReadsWhatTheLibraryReads) {
    SKIP_WITHOUT_EXACT_C_LIBRARY();
    std::vector<std::string> texts = {
        "0",
        "-0",
        "1",
        "1.5",
        ".5",
        "5.",
        "-2.5e3",
        "1e",
        "1e+",
        "1e+5",
        "1E-5x",
        "1e-310",
        "1e-400",
        "1e400",
        "-1e-400",
        "0e999",
        "2.4e-324",
        "2.5e-324",
        "inf",
        "-inf",
        "infinity",
        "nan",
        "",
        "-",
        ".",
        "e5",
        "+1",
        " 1",
        "12,5",
        "100.000",
        "0.8049455055170129",
        "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017"
        "977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273"
        "854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704"
        "342711559699508093042880177904174497791.9999999"};
    std::mt19937_64 random(3);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        char text[64];
        texts.push_back(std::string(text, std::to_chars(text, text + sizeof text, any).ptr));
        texts.push_back(std::to_string(static_cast<int>(bits % 2000)) + "." +
                        std::to_string(bits % 100000000000000000ull) + "e" +
                        std::to_string(static_cast<int>(bits % 41) - 20));
    }
    for (const std::string& text : texts) {
        const Reading want = read(text, true);
        const Reading got = read(text, false);
        EXPECT_EQ(got.error, want.error) << text;
        EXPECT_EQ(got.used, want.used) << text;
        if (!std::isnan(want.value)) {
            EXPECT_EQ(got.value, want.value) << text;
        }
    }
}

} // namespace
