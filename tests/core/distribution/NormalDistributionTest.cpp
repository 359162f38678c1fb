#include "core/distribution/NormalDistribution.h"
#include "core/distribution/NormalCdfMemo.h"
#include "support/ReferenceCdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

using namespace korvessa;

namespace {

// The values, for the tests that look at values alone; each asserts that the
// integration converged.
double cdf(double x) {
    const Estimate p = NormalCdf(x);
    EXPECT_TRUE(p.converged) << x;
    return p.value;
}
double integral(double a, double b) {
    const Estimate i = SimpsonIntegral(a, b);
    EXPECT_TRUE(i.converged) << a << " " << b;
    return i.value;
}

// One unit in the last place of doubles in [0.5, 1).
const double HalfToOneUlp = std::ldexp(1.0, -53);

// The Simpson scheme stopped at the first agreement of two estimates, as the
// method was first written down, built on the same trapezoid stages. Reports
// the stage at which it stopped.
double firstAgreementIntegral(double a, double b, int* stoppedAt) {
    TrapezoidStages stages(a, b);
    double previousT = stages.next();
    double t = stages.next();
    double previousS = static_cast<double>((4.0L * t - previousT) / 3.0L);
    previousT = t;
    for (int j = 3;; ++j) {
        t = stages.next();
        const double s = static_cast<double>((4.0L * t - previousT) / 3.0L);
        previousT = t;
        const long double change = static_cast<long double>(s) - previousS;
        if (j == SimpsonMaxStages ||
            std::fabs(change) < 1e-6L * std::fabs(static_cast<long double>(previousS))) {
            *stoppedAt = j;
            return s;
        }
        previousS = s;
    }
}

double firstAgreementCdf(double x, int* stoppedAt) {
    return static_cast<double>(firstAgreementIntegral(0, x, stoppedAt) + 0.5L);
}

TEST(NormalDensity, IsTheDensityWithTheMethodsConstant) {
    EXPECT_EQ(NormalDensity(0), 0.39894228);
    // The integrations take the density at 0 to be the constant rounded.
    EXPECT_EQ(NormalDensity(0), static_cast<double>(0.39894228L));
    EXPECT_EQ(NormalDensity(-0.0), static_cast<double>(0.39894228L));
    EXPECT_EQ(NormalDensity(-1.5), NormalDensity(1.5));
    for (double x : {0.25, 1.0, 2.5, 6.0, 10.0})
        EXPECT_NEAR(NormalDensity(x), static_cast<double>(0.39894228L * std::exp(-0.5L * x * x)),
                    1e-16 * NormalDensity(x))
            << x;
}

// Stage n is the composite trapezoid rule with 2^(n-1) equal parts.
TEST(TrapezoidStages, RefineTheCompositeTrapezoidRule) {
    struct Limits {
        double a, b;
    };
    for (Limits l : {Limits{0, 1.75}, Limits{-2, 3}, Limits{0, -6.5}, Limits{1.5, 0}}) {
        TrapezoidStages stages(l.a, l.b);
        for (int n = 1; n <= 8; ++n) {
            const double stage = stages.next();
            const int parts = 1 << (n - 1);
            const long double h = (static_cast<long double>(l.b) - l.a) / parts;
            long double sum = 0.5L * (NormalDensity(l.a) + NormalDensity(l.b));
            for (int i = 1; i < parts; ++i)
                sum += NormalDensity(static_cast<double>(l.a + i * h));
            EXPECT_NEAR(stage, static_cast<double>(sum * h), 1e-14)
                << "a " << l.a << " b " << l.b << " stage " << n;
        }
    }
}

TEST(NormalCdf, AtZeroRunsEveryStageDoesNotConvergeAndReturnsHalf) {
    const Estimate p = NormalCdf(0);
    EXPECT_EQ(p.value, 0.5);
    EXPECT_FALSE(p.converged);
    EXPECT_STREQ(TooManyStepsText, "Too many steps");
}

TEST(NormalCdf, AnIntervalOfLengthZeroDoesNotConvergeEither) {
    const Estimate i = SimpsonIntegral(1.25, 1.25);
    EXPECT_EQ(i.value, 0.0);
    EXPECT_FALSE(i.converged);
}

TEST(NormalCdf, KnownValuesToThreeDecimals) {
    struct Row {
        const char* name;
        double x;
        double expected;
    };
    const Row rows[] = {
        {"five percent tail", -1.644854, 0.050},
        {"one SD below", -1.0, 0.159},
        {"one SD above", 1.0, 0.841},
        {"two and a half percent", -1.959964, 0.025},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(cdf(row.x), row.expected, 0.0005) << row.name;
        EXPECT_NEAR(cdf(row.x), static_cast<double>(exactCdf(row.x)), 3e-7) << row.name;
    }
}

TEST(NormalCdf, AtTenIsBelowOneByLessThanOneBillionth) {
    const double p = cdf(10);
    EXPECT_LT(p, 1.0);
    EXPECT_LT(1.0 - p, 1e-9);
}

TEST(NormalCdf, IsSymmetricToTheLastUnit) {
    for (int i = 1; i <= 2000; ++i) {
        const double x = i * 0.00499;
        EXPECT_LE(std::fabs(cdf(-x) - (1.0 - cdf(x))), HalfToOneUlp) << x;
    }
}

// Stages of two integrals taken in turn are those of each taken alone.
TEST(TrapezoidStages, OfTwoIntegralsInTurnAreThoseOfEachAlone) {
    TrapezoidStages first(0, 1.3);
    TrapezoidStages second(-7, 0.1);
    TrapezoidStages firstAlone(0, 1.3);
    std::vector<double> alone;
    for (int n = 1; n <= 8; ++n)
        alone.push_back(firstAlone.next());
    for (int n = 1; n <= 8; ++n) {
        second.next();
        EXPECT_EQ(first.next(), alone[static_cast<std::size_t>(n - 1)]) << "stage " << n;
    }
}

TEST(SimpsonIntegral, ReversedLimitsNegateTheIntegral) {
    struct Limits {
        double a, b;
    };
    for (Limits l :
         {Limits{0, 1.7}, Limits{-2, 3}, Limits{0.5, 6.25}, Limits{-9, -1}, Limits{-3.5, 0}}) {
        const double forward = integral(l.a, l.b);
        EXPECT_NEAR(integral(l.b, l.a), -forward, 1e-13) << l.a << " " << l.b;
        EXPECT_GT(std::fabs(forward), 0.01);
    }
}

// Near |x| = 1.5197 and 6.59861 the first two Simpson estimates agree by
// accident; the third must confirm them before the integral stops.
TEST(SimpsonIntegral, AnAccidentalFirstAgreementIsNotTakenAsConvergence) {
    struct Row {
        const char* name;
        double x;
        double firstAgreementPercent; // (1 - cdf) * 200 when stopping at once
    };
    const Row rows[] = {
        {"VC-PR argument of VC 45.002 PR 131.29", 6.5986082814076772, 10.732},
        {"near 6.59861", 6.598612, -1},
        {"near 1.5197", 1.5197, -1},
        {"near -1.5197", -1.5197, -1},
    };
    for (const Row& row : rows) {
        int stoppedAt = 0;
        const double literal = firstAgreementCdf(row.x, &stoppedAt);
        EXPECT_EQ(stoppedAt, 3) << row.name;
        EXPECT_GT(std::fabs(literal - static_cast<double>(exactCdf(row.x))), 1e-5) << row.name;
        EXPECT_NEAR(cdf(row.x), static_cast<double>(exactCdf(row.x)), 3e-7) << row.name;
        if (row.firstAgreementPercent >= 0) {
            EXPECT_NEAR(static_cast<double>((1.0L - literal) * 200.0L), row.firstAgreementPercent,
                        0.0005)
                << row.name;
        }
    }
}

// Wherever stopping at the first agreement was right, the confirmed rule gives
// the very same double, including when it stops after S(3).
TEST(SimpsonIntegral, ConfirmedRuleKeepsEveryCorrectFirstAgreementResult) {
    int correct = 0;
    int stoppedAtThree = 0;
    for (int i = 1; i <= 10000; ++i) {
        const double x = i * 0.000999;
        int stoppedAt = 0;
        const double literal = firstAgreementCdf(x, &stoppedAt);
        if (std::fabs(literal - static_cast<double>(exactCdf(x))) >= 3e-7)
            continue;
        ++correct;
        stoppedAtThree += stoppedAt == 3;
        EXPECT_EQ(cdf(x), literal) << x;
        EXPECT_EQ(cdf(-x), firstAgreementCdf(-x, &stoppedAt)) << -x;
    }
    EXPECT_GT(correct, 9900);
    EXPECT_GT(stoppedAtThree, 100);
}

// The confirmed rule keeps the error below 3e-7 everywhere the analysis goes;
// the sweep is dense where the first agreement is an accident.
TEST(NormalCdf, ErrorStaysBelowThreeTenMillionthsAndEveryIntegrationConverges) {
    long double largest = 0;
    double worstX = 0;
    auto check = [&](double x) {
        const long double error = std::fabs(cdf(x) - exactCdf(x));
        if (error > largest) {
            largest = error;
            worstX = x;
        }
    };
    auto sweep = [&](long first, long last, double step) {
        for (long i = first; i <= last; ++i)
            if (i != 0) {
                check(static_cast<double>(i) * step);
                check(-static_cast<double>(i) * step);
            }
    };
    sweep(1, 100000, 1e-4);            // (0, 10]
    sweep(15190000, 15205000, 1e-7);   // 1.519 to 1.5205
    sweep(659840000, 659880000, 1e-8); // 6.5984 to 6.5988
    sweep(16850000, 16865000, 1e-7);   // around the largest error, 1.68578
    EXPECT_LT(largest, 3e-7L) << "at " << worstX;
    EXPECT_GT(largest, 2e-7L) << "the sweep misses the largest error near 1.68578";
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.3Le at %.9g", largest, worstX);
    RecordProperty("largestError", figures);
}

// NormalCdf integrated afresh, without a memo.
double freshCdf(double x) {
    return static_cast<double>(integral(0, x) + 0.5L);
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

double memoCdf(NormalCdfMemo& memo, double x) {
    const Estimate p = memo.NormalCdf(x);
    EXPECT_TRUE(p.converged) << x;
    return p.value;
}

// Each answer is the fresh integration's, the first time and when repeated
// after many others.
TEST(NormalCdfMemo, RepeatedArgumentGivesTheFreshIntegrationsBits) {
    NormalCdfMemo memo;
    std::vector<double> arguments;
    for (int i = 1; i <= 20000; ++i)
        arguments.push_back((i % 2 ? 1 : -1) * i * 0.000436);
    for (int round = 0; round < 2; ++round)
        for (double x : arguments)
            ASSERT_TRUE(sameBits(memoCdf(memo, x), freshCdf(x))) << x << " round " << round;
    EXPECT_EQ(memo.filledPlaces(), arguments.size());
}

// A table far smaller than the arguments fills up and then keeps nothing
// more; every answer stays the fresh integration's.
TEST(NormalCdfMemo, AFullTableStillGivesTheFreshIntegrationsBits) {
    NormalCdfMemo memo(6); // 64 places
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 3000; ++i) {
            const double x = i * 0.00311 - 4;
            ASSERT_TRUE(sameBits(memoCdf(memo, x), freshCdf(x))) << x << " round " << round;
        }
    EXPECT_LE(memo.filledPlaces(), std::size_t{64});
    EXPECT_GT(memo.filledPlaces(), std::size_t{32});
}

// The table lives in the memory the caller gives, which is released once,
// with the size it was asked for; memory refused leaves a memo that keeps
// nothing and still answers.
namespace givenMemory {
std::size_t asked = 0;
std::size_t released = 0;
void* allocate(std::size_t bytes) {
    asked = bytes;
    return std::calloc(bytes, 1);
}
void release(void* memory, std::size_t bytes) {
    released = bytes;
    std::free(memory);
}
void* refuse(std::size_t) {
    return nullptr;
}
} // namespace givenMemory

TEST(NormalCdfMemo, KeepsItsTableInTheMemoryGivenAndReleasesIt) {
    givenMemory::asked = givenMemory::released = 0;
    {
        NormalCdfMemo memo(10, {givenMemory::allocate, givenMemory::release});
        EXPECT_EQ(givenMemory::asked, std::size_t{16} << 10);
        for (int i = 1; i <= 300; ++i)
            ASSERT_TRUE(sameBits(memoCdf(memo, i * 0.0123), freshCdf(i * 0.0123))) << i;
        EXPECT_EQ(memo.filledPlaces(), std::size_t{300});
        EXPECT_EQ(givenMemory::released, std::size_t{0});
    }
    EXPECT_EQ(givenMemory::released, std::size_t{16} << 10);

    NormalCdfMemo without(10, {givenMemory::refuse, givenMemory::release});
    EXPECT_TRUE(sameBits(memoCdf(without, 0.5), freshCdf(0.5)));
    EXPECT_EQ(without.filledPlaces(), std::size_t{0});
}

// The memo never keeps an integration that did not converge, so that each
// call reports it.
TEST(NormalCdfMemo, AnIntegrationThatDoesNotConvergeIsReportedOnEveryCall) {
    NormalCdfMemo memo;
    for (double x : {0.0, -0.0, 0.0, std::nan(""), -0.0, std::nan("")})
        EXPECT_FALSE(memo.NormalCdf(x).converged) << x;
    EXPECT_EQ(memo.filledPlaces(), std::size_t{0});
}

constexpr int MemoThreads = 4;

// count arguments from `from` on, `step` apart.
std::vector<double> spacedArguments(int count, double from, double step) {
    std::vector<double> arguments;
    for (int i = 1; i <= count; ++i)
        arguments.push_back(i * step + from);
    return arguments;
}

// MemoThreads threads ask the memo for every argument, `rounds` times, each
// in its own order (half of them backwards), each calling before(k) ahead of
// its k-th question: how many answers of each were not the expected bits.
std::vector<int> askOnThreads(NormalCdfMemo& memo, const std::vector<double>& arguments, int rounds,
                              const std::function<void(std::size_t)>& before) {
    std::vector<double> expected;
    for (const double x : arguments)
        expected.push_back(freshCdf(x));
    std::vector<int> mismatches(MemoThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < MemoThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round)
                for (std::size_t k = 0; k < arguments.size(); ++k) {
                    before(k);
                    const std::size_t i = t % 2 ? arguments.size() - 1 - k : k;
                    const Estimate p = memo.NormalCdf(arguments[i]);
                    mismatches[static_cast<std::size_t>(t)] +=
                        !p.converged || !sameBits(p.value, expected[i]);
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    return mismatches;
}

// Threads sharing one memo, asking for the same arguments at the same time
// and for their own, each get the results of integrating alone.
TEST(NormalCdfMemo, ThreadsSharingOneMemoGetTheFreshIntegrationsBits) {
    NormalCdfMemo memo(12); // small, so that places fill while others read them
    EXPECT_EQ(askOnThreads(memo, spacedArguments(3000, -4.1, 0.00274), 3, [](std::size_t) {}),
              std::vector<int>(MemoThreads, 0));
}

// Writing to the table's pieces, as threads do before they share it, keeps
// every result in it, also while other threads fill it; once every piece
// has been written to, there is none left.
TEST(NormalCdfMemo, WritingToItsPiecesKeepsEveryResult) {
    constexpr int Pieces = 16; // 2^18 places in pieces of 64 pages
    const std::vector<double> arguments = spacedArguments(2000, -4.1, 0.00411);
    // Filled first, then written to by every thread at once.
    NormalCdfMemo filled(18);
    for (const double x : arguments)
        memoCdf(filled, x);
    std::vector<int> piecesTouched(MemoThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < MemoThreads; ++t)
        threads.emplace_back([&, t] {
            while (filled.touchNextPiece())
                ++piecesTouched[static_cast<std::size_t>(t)];
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::accumulate(piecesTouched.begin(), piecesTouched.end(), 0), Pieces);
    EXPECT_EQ(filled.filledPlaces(), arguments.size());
    EXPECT_FALSE(filled.touchNextPiece());

    // Written to while the threads fill it.
    NormalCdfMemo memo(18);
    EXPECT_EQ(askOnThreads(memo, arguments, 1,
                           [&](std::size_t k) {
                               if (k % 200 == 0)
                                   memo.touchNextPiece();
                           }),
              std::vector<int>(MemoThreads, 0));
    // (Two threads remembering one argument at once may both keep it.)
    EXPECT_GE(memo.filledPlaces(), arguments.size());
}

// Plain NormalCdf keeps nothing between calls: the same bits on every thread.
TEST(NormalCdf, ThreadsIntegratingAtOnceGetTheResultsOfIntegratingAlone) {
    constexpr int Threads = 4;
    std::vector<std::vector<double>> arguments(Threads);
    std::vector<std::vector<double>> expected(Threads);
    for (int t = 0; t < Threads; ++t)
        for (int i = 1; i <= 500; ++i) {
            const double x = (t + 1) * 0.37 - i * 0.01084 * (t % 2 ? 1 : -1);
            arguments[t].push_back(x);
            expected[t].push_back(freshCdf(x));
        }
    std::vector<int> mismatches(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < arguments[t].size(); ++i)
                mismatches[t] += !sameBits(NormalCdf(arguments[t][i]).value, expected[t][i]);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(Threads, 0));
}

} // namespace
