#include "core/distribution/NormalDistribution.h"

#include "core/distribution/ExtendedExp.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace korvessa {

namespace {

constexpr Extended Half = 0x1p-1_ext;

// 1/sqrt(2 pi) to eight decimals: the method uses this literal, not the exact value.
constexpr Extended DensityConstant = 0xCC42299B2EF00287p-65_ext; // 0.39894228

// The running trapezoid estimate and the number of new points the next stage
// adds. Stage 1 sets both afresh, so nothing carries over between integrations.
// Each thread integrates with its own.
thread_local double trapezoidEstimate = 0;
thread_local int trapezoidNewPoints = 0;

} // namespace

// NormalCdf's results by the exact bits of the argument, so that a repeated
// argument costs a look-up: the same arguments recur (whole-number scores
// give few distinct z values and differences). A fixed table in which each
// argument has one place; a newer argument takes the place of an older one.
// An integration that did not converge is not remembered, so that every call
// reports it, as it would without the table.
class RememberedNormalCdf::Table {
public:
    const double* find(std::uint64_t key) const {
        const Entry& entry = m_entries[place(key)];
        return entry.key == key && key != EmptyKey ? &entry.value : nullptr;
    }
    void remember(std::uint64_t key, double value) { m_entries[place(key)] = {key, value}; }

private:
    struct Entry {
        std::uint64_t key;
        double value;
    };
    static constexpr int PlaceBits = 16;
    // The bits of +0, whose integration never converges: never remembered.
    static constexpr std::uint64_t EmptyKey = 0;

    // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
    static std::size_t place(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - PlaceBits));
    }

    Entry m_entries[std::size_t{1} << PlaceBits];
};

namespace {

// The table of the thread's innermost RememberedNormalCdf, if any. A plain
// pointer: nothing to clean up when the thread ends.
thread_local RememberedNormalCdf::Table* threadTable = nullptr;

std::uint64_t bitsOf(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double SimpsonEstimate(double trapezoid, double previousTrapezoid) {
    return static_cast<double>((Extended(4) * trapezoid - previousTrapezoid) / Extended(3));
}

bool SimpsonAgrees(double estimate, double previousEstimate) {
    const Extended change = static_cast<Extended>(estimate) - previousEstimate;
    return ExtendedAbs(change) <
           SimpsonTolerance * ExtendedAbs(static_cast<Extended>(previousEstimate));
}

// The trapezoid stages of one integral and the Simpson estimate after the
// latest of them.
class SimpsonStages {
public:
    SimpsonStages(double a, double b) : m_a(a), m_b(b) {}

    void advance() {
        ++m_stage;
        const double previousTrapezoid = m_trapezoid;
        m_trapezoid = TrapezoidStage(m_stage, m_a, m_b);
        if (m_stage >= 2)
            m_estimate = SimpsonEstimate(m_trapezoid, previousTrapezoid);
    }
    int stage() const { return m_stage; }
    double estimate() const { return m_estimate; }

private:
    double m_a;
    double m_b;
    int m_stage = 0;
    double m_trapezoid = 0;
    double m_estimate = 0;
};

} // namespace

double NormalDensity(double x) {
    const Extended exponent = -Half * x * x;
    return static_cast<double>(ExtendedExp(exponent) * DensityConstant);
}

double TrapezoidStage(int n, double a, double b) {
    const Extended width = static_cast<Extended>(b) - a;
    if (n == 1) {
        trapezoidEstimate = static_cast<double>(
            Half * width * (static_cast<Extended>(NormalDensity(a)) + NormalDensity(b)));
        trapezoidNewPoints = 1;
        return trapezoidEstimate;
    }
    const int k = trapezoidNewPoints;
    const double spacing = static_cast<double>(width / k);
    double x = static_cast<double>(a + Half * spacing);
    double sum = 0;
    for (int i = 0; i < k; ++i) {
        sum = static_cast<double>(static_cast<Extended>(sum) + NormalDensity(x));
        x = static_cast<double>(static_cast<Extended>(x) + spacing);
    }
    trapezoidEstimate =
        static_cast<double>(Half * (trapezoidEstimate + width * (static_cast<Extended>(sum) / k)));
    trapezoidNewPoints = 2 * k;
    return trapezoidEstimate;
}

// Simpson estimates S(j) from stage 2 on, until two in a row agree within the
// relative tolerance. At stage 3 an agreement can be an accident of the first
// coarse stages rather than convergence (it happens near |x| = 1.5197 and
// 6.5986), so it is only accepted when S(4) agrees with S(3) as well; S(3) is
// then the result. When S(4) does not agree, the search goes on from S(5).
Estimate SimpsonIntegral(double a, double b) {
    SimpsonStages stages(a, b);
    stages.advance();
    stages.advance();
    while (stages.stage() < SimpsonMaxStages - 1) {
        const double previous = stages.estimate();
        stages.advance();
        if (!SimpsonAgrees(stages.estimate(), previous))
            continue;
        if (stages.stage() != 3)
            return {stages.estimate(), true};
        const double third = stages.estimate();
        stages.advance();
        if (SimpsonAgrees(stages.estimate(), third))
            return {third, true};
    }
    stages.advance();
    return {stages.estimate(), false};
}

Estimate NormalCdf(double x) {
    const std::uint64_t key = bitsOf(x);
    RememberedNormalCdf::Table* table = threadTable;
    if (table)
        if (const double* known = table->find(key))
            return {*known, true};
    const Estimate integral = SimpsonIntegral(0, x);
    const double p = static_cast<double>(integral.value + Half);
    if (table && integral.converged)
        table->remember(key, p);
    return {p, integral.converged};
}

RememberedNormalCdf::RememberedNormalCdf() noexcept
    : m_table(new (std::nothrow) Table()), m_previous(threadTable) {
    if (m_table)
        threadTable = m_table;
}

RememberedNormalCdf::~RememberedNormalCdf() {
    if (m_table)
        threadTable = m_previous;
    delete m_table;
}

} // namespace korvessa
