// The checks of the worksheet's Compute, which the batch command's rows pass
// too: the four score texts checked in order, and the options its groups
// select. WorksheetSession runs them for the faces with a worksheet.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/common/Result.h"

#include <array>
#include <optional>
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
// first failure with the field it came from. The range messages write their
// numbers with decimalSeparator.
Result<IndexScores, FieldFailure>
CheckScoreTexts(const std::array<std::string, IndexCount>& texts,
                const std::array<std::string, IndexCount>& fieldNames, char decimalSeparator);

// The options that the option groups select: the item index of RadioGroup1
// (the criterion) and of RadioGroup3 (the difference basis). Nothing for an
// index that no item has.
std::optional<AnalysisOptions> SelectedOptions(int criterionItem, int basisItem);

} // namespace korvessa
