// What stands between the text typed into a score field and a number the
// analysis may use: key filter, length limit, parser and range checks.
#pragma once

#include <string>

// Did the latest ParseField or ParseNumber reject its text.
extern bool InputError;

int IntPower(int base, int exponent);
double ParseNumber(const std::string& text);
double ParseField(const std::string& text, const std::string& fieldName);
// Returns the character, or '\0' (after a beep and a warning) to discard it.
char FilterNumericKey(char key);
// Beeps, warns and returns the first six characters of a longer text.
std::string TruncateInput(const std::string& text);
// The ranges the checks accept: wide for VC and PR, narrow for WM and PS.
inline constexpr double WideRangeLow = 45;
inline constexpr double WideRangeHigh = 155;
inline constexpr double NarrowRangeLow = 50;
inline constexpr double NarrowRangeHigh = 150;
bool CheckRangeWide(const std::string& fieldName, double value);
bool CheckRangeNarrow(const std::string& fieldName, double value);

inline constexpr int MaxInputLength = 6;
