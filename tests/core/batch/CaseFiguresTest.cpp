// The figures of one case: each column's kind is that of the figure handed
// on for it, so that a face that keeps whole columns as integers keeps every
// figure.
#include "core/batch/CaseFigures.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

using namespace korvessa;

namespace {

AnalysisResult analysed() {
    AnalysisOptions options;
    options.criterion = Criterion(2);
    options.differenceBasis = DifferenceBasis::Pairwise;
    return AnalyseScores({136.42, 88.5, 61, 104}, options);
}

TEST(CaseFigures, EachColumnGetsAFigureOfItsKind) {
    AnalysisOptions options;
    std::vector<bool> whole;
    ForEachCaseFigure(options, analysed(),
                      [&](auto figure) { whole.push_back(std::is_same_v<decltype(figure), int>); });
    ASSERT_EQ(whole.size(), CaseFigureColumns.size());
    for (std::size_t c = 0; c < whole.size(); ++c)
        EXPECT_EQ(whole[c], CaseFigureColumns[c].whole) << CaseFigureColumns[c].name;
}

} // namespace
