// The pieces of the saved worksheet file that need no window and no file
// system: where the executable lives, how a number is read back from the
// file's bytes and how a restored number is written into a score input.
#pragma once

#include <cstddef>
#include <string>

namespace korvessa {

// The text of the error box (before its full stop) for a run of characters
// that is not a number.
inline constexpr const char* InvalidNumericInputText = "Invalid numeric input";

// The folder of an executable's full path, without the trailing backslash:
// the text before the last backslash that precedes the first ".exe" (in any
// case). Empty when the path holds no ".exe", or no backslash before it.
std::string GetExeFolder(const std::string& exePath);

struct SavedNumber {
    bool ok;      // false: the run at the position is not a number
    double value; // the number read; 0 at the end of the file
};

// Reads the next number from `bytes` at `position` and moves `position` past
// it. Codes 0 to 32 before it are skipped, except 26, which ends the file as
// the end of the buffer does; at the end of the file the result is 0 and ok.
SavedNumber ReadSavedNumber(const std::string& bytes, std::size_t& position);

// "%1.6g" with "." and an upper-case "E": six significant digits, trailing
// zeros dropped, fixed notation for 1e-4 <= |value| < 1e6, scientific
// otherwise (no "+" and no leading zeros in the exponent).
std::string FormatGeneral6(double value);

} // namespace korvessa
