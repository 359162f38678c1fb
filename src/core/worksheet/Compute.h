// The worksheet's Compute as every face with a worksheet runs it: the four
// score texts checked in order, and the options its groups select. The face
// reads its controls, shows a failure and focuses the field that failed,
// saves the worksheet and hands the analysis to its results text.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/common/Result.h"

#include <array>
#include <string>

namespace korvessa {

using IndexScores = std::array<double, IndexCount>;

// The first score field that Compute's checks rejected, and why.
struct FieldFailure {
    IndexId field;
    Failure failure;
};

// The four score texts (VC, PR, WM, PS), each parsed and then checked against
// the range of its Index before the next is read, fieldNames (the captions of
// Label1 to Label4) naming them in the messages: the four scores, or the
// first failure with the field it came from.
Result<IndexScores, FieldFailure>
CheckScoreTexts(const std::array<std::string, IndexCount>& texts,
                const std::array<std::string, IndexCount>& fieldNames);

// The options that the option groups select: the item index of RadioGroup1
// (the criterion) and of RadioGroup3 (the difference basis).
AnalysisOptions SelectedOptions(int criterionItem, int basisItem);

} // namespace korvessa
