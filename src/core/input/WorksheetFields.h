// The worksheet's input fields as the worksheet window and the batch command
// both know them: the captions of their labels, which name the fields in
// messages and in the report, and the range check of each score.
#pragma once

#include "core/input/NumericInput.h"

#include <string>

namespace korvessa {

struct ScoreField {
    const char* caption;
    Result<void> (*checkRange)(const std::string& fieldName, double value, char decimalSeparator);
};

// The four score inputs: VC, PR, WM, PS.
inline constexpr ScoreField ScoreFields[4] = {
    {"Verbal Comprehension Index score:", CheckRangeWide},
    {"Perceptual Reasoning Index score:", CheckRangeWide},
    {"Working Memory Index score:", CheckRangeNarrow},
    {"Processing Speed Index score:", CheckRangeNarrow},
};

// The caption of the notes label, which prefixes the first notes line.
inline constexpr const char* NotesCaptionText = "User's Notes:";

} // namespace korvessa
