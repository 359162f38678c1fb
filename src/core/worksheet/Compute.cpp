/*
 * Turns the raw worksheet entries into values the analysis can take, giving back either the four
 * scores or the first failure, and either a full set of options or nothing.
 */
#include "core/worksheet/Compute.h"

#include "core/input/NumericInput.h"
#include "core/input/WorksheetFields.h"

namespace korvessa {

Result<IndexScores, FieldFailure>
CheckScoreTexts(const std::array<std::string, IndexCount>& texts,
                const std::array<std::string, IndexCount>& fieldNames, char decimalSeparator) {
    IndexScores scores{};
    for (int i = 0; i < IndexCount; ++i) {
        const IndexId field = static_cast<IndexId>(i);
        const Result<double> score = ParseField(texts[i], fieldNames[i]);
        // Returning here leaves the later texts unread: if the first and third are both bad, only
        // the first is reported.
        if (!score.ok())
            return FieldFailure{field, score.failure()};
        const Result<void> inRange =
            ScoreFields[i].checkRange(fieldNames[i], score.value(), decimalSeparator);
        if (!inRange.ok())
            return FieldFailure{field, inRange.failure()};
        scores[i] = score.value();
    }
    return scores;
}

std::optional<AnalysisOptions> SelectedOptions(int criterionItem, int basisItem) {
    // Both indices are tested before the casts below, so no enum value is made from an index such
    // as -1.
    const bool known = criterionItem >= 0 && criterionItem < CriterionCount &&
                       (basisItem == static_cast<int>(DifferenceBasis::Pairwise) ||
                        basisItem == static_cast<int>(DifferenceBasis::Deviation));
    if (!known)
        return std::nullopt;
    AnalysisOptions options;
    options.criterion = Criterion(criterionItem);
    options.differenceBasis = static_cast<DifferenceBasis>(basisItem);
    return options;
}

} // namespace korvessa
