// What stands between the text typed into a score field and a number the
// analysis may use: key filter, length limit, parser and range checks. Each
// returns the message of a rejection instead of showing it; the face shows
// it (in a desktop program a warning box, after the beep where the Failure
// asks for attention).
#pragma once

#include "core/common/Result.h"

#include <string>

namespace korvessa {

int IntPower(int base, int exponent);

// The number in the text of a score field, or the message that names the
// field (fieldName, the caption of its label) and says why it was rejected.
Result<double> ParseField(const std::string& text, const std::string& fieldName);

// The character when a score input lets it through, or the message, asking
// for attention, with which it discards it.
Result<char> FilterNumericKey(char key);

// A text cut to the length limit, and the message, asking for attention,
// that goes with it.
struct TruncatedInput {
    std::string text;
    Failure message;
};
// The first six characters of a longer text.
TruncatedInput TruncateInput(const std::string& text);

// The ranges the checks accept: wide for VC and PR, narrow for WM and PS.
inline constexpr double WideRangeLow = 45;
inline constexpr double WideRangeHigh = 155;
inline constexpr double NarrowRangeLow = 50;
inline constexpr double NarrowRangeHigh = 150;
// The ranges in words, as a screen reader states them with each field.
inline constexpr const char* WideRangeText = "45 to 155";
inline constexpr const char* NarrowRangeText = "50 to 150";
// Nothing when the value lies in the range, bounds included; otherwise the
// message that names the field and shows the value with the decimal separator
// of the regional settings in use.
Result<void> CheckRangeWide(const std::string& fieldName, double value);
Result<void> CheckRangeNarrow(const std::string& fieldName, double value);

inline constexpr int MaxInputLength = 6;

} // namespace korvessa
