// The options of a case as tests and benchmarks write them: the criterion's
// row and the basis's number, as the option groups and the batch command's
// columns number them.
#pragma once

#include "core/analysis/AnalysisOptions.h"

inline korvessa::AnalysisOptions analysisOptions(int criterion, int differenceBasis) {
    korvessa::AnalysisOptions options;
    options.criterion = korvessa::Criterion(criterion);
    options.differenceBasis = static_cast<korvessa::DifferenceBasis>(differenceBasis);
    return options;
}
