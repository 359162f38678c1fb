// The worksheet's input fields as the worksheet window and the batch command
// both know them: the captions of their labels, which name the fields in
// messages and in the report, and the range check of each score with its
// range in words, which describes the field to a screen reader.
#pragma once

#include "core/input/NumericInput.h"

#include <string>

namespace korvessa {

struct ScoreField {
    const char* caption;
    Result<void> (*checkRange)(const std::string& fieldName, double value);
    const char* rangeText;
};

// The four score inputs: VC, PR, WM, PS.
inline constexpr ScoreField ScoreFields[4] = {
    {"Verbal Comprehension Index score:", CheckRangeWide, WideRangeText},
    {"Perceptual Reasoning Index score:", CheckRangeWide, WideRangeText},
    {"Working Memory Index score:", CheckRangeNarrow, NarrowRangeText},
    {"Processing Speed Index score:", CheckRangeNarrow, NarrowRangeText},
};

// The caption of the notes label, which prefixes the first notes line.
inline constexpr const char* NotesCaptionText = "User's Notes:";

} // namespace korvessa
