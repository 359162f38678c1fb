// The pieces of the saved worksheet file that need no window and no file
// system: where the executable lives, which files are read at all, the
// bytes written, how a number is read back from them and how a restored
// number is written into a score input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvessa {

// The text of the error box (before its full stop) for a run of characters
// that is not a number.
inline constexpr const char* InvalidNumericInputText = "Invalid numeric input";

// The folder of an executable's full path, without the trailing backslash:
// the text before the last backslash that precedes the first ".exe" (in any
// case). Empty when the path holds no ".exe", or no backslash before it.
std::string GetExeFolder(const std::string& exePath);

// The most bytes of a saved worksheet file that a start reads: the file
// holds eight short texts, so anything longer is not one the program wrote
// (and reading a file without end would hold up the start).
inline constexpr std::uint64_t SavedWorksheetMostBytes = 4096;

// Why the file in the saved worksheet's place is not read, as the error
// report says it (before its full stop): it is not a plain file (a pipe or a
// device, whose reading could wait for ever or never end), or it is longer
// than SavedWorksheetMostBytes. Nothing when it is read.
std::optional<std::string> SavedWorksheetFileProblem(bool plainFile, std::uint64_t size);

// The score inputs the file keeps, and the template's further inputs after
// them, which are always empty but have their place in the file.
inline constexpr int SavedScoreCount = 4;
inline constexpr int SavedEmptyInputCount = 4;

// The file's bytes: the texts of the four score inputs as typed, then the
// four further inputs' (empty), each text followed by one blank.
std::string SavedWorksheetBytes(const std::array<std::string, SavedScoreCount>& scoreTexts);

// What a start restores from the file's bytes: the first four numbers, each
// as a score input shows it (FormatGeneral6). Reading stops at the first run
// that is not a number: `invalid` is then true and `scores` holds the ones
// before it.
struct RestoredScores {
    std::vector<std::string> scores;
    bool invalid = false;
};
RestoredScores RestoreSavedScores(const std::string& bytes);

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
