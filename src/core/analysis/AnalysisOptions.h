// What the user chooses besides the scores: the criterion for abnormality
// and the basis of the differences.
#pragma once

namespace korvessa {

inline constexpr int CriterionCount = 7;

// The criterion for abnormality: a row of CriterionOptions and of each
// base-rate table, from 0 to CriterionCount - 1, numbered as the items of
// RadioGroup1.
class Criterion {
public:
    constexpr explicit Criterion(int row) : m_row(row) {}
    constexpr int row() const { return m_row; }
    constexpr bool operator==(Criterion other) const { return m_row == other.m_row; }
    constexpr bool operator!=(Criterion other) const { return m_row != other.m_row; }

private:
    int m_row;
};

// What the differences are taken from, numbered as the items of RadioGroup3.
enum class DifferenceBasis {
    Pairwise = 0,  // the six pairwise differences
    Deviation = 1, // each score's deviation from the case's mean
};

struct AnalysisOptions {
    Criterion criterion{4}; // 5%
    DifferenceBasis differenceBasis = DifferenceBasis::Deviation;
};

} // namespace korvessa
