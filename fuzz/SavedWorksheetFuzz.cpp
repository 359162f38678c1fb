// The saved worksheet file's reader on any bytes: each number it takes is
// the nearest double to its run, it never moves backwards, the desktop
// programs' restore (RestoreSavedScores, with the bound on the file's size)
// gives the texts read number by number, and the file the program would
// write back from the restored texts reads as the same texts.
#include "FuzzCheck.h"
#include "core/input/SavedWorksheetFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

constexpr std::size_t ScoresRestored = 4;
constexpr char EndOfFile = 26;

bool isSeparator(char c) {
    return static_cast<unsigned char>(c) <= ' ' && c != EndOfFile;
}

// The texts the program restores into the score inputs from a file's bytes,
// as its start-up reads them: up to the first run that is not a number.
std::vector<std::string> restoredTexts(const std::string& bytes) {
    std::vector<std::string> texts;
    std::size_t position = 0;
    for (std::size_t i = 0; i < ScoresRestored; ++i) {
        std::size_t start = position;
        while (start < bytes.size() && isSeparator(bytes[start]))
            ++start;
        const SavedNumber number = ReadSavedNumber(bytes, position);
        FUZZ_CHECK(position >= start || start == bytes.size() || bytes[start] == EndOfFile);
        FUZZ_CHECK(position <= bytes.size());
        if (!number.ok)
            break;
        FUZZ_CHECK(std::isfinite(number.value));
        if (position > start) {
            const std::string run = bytes.substr(start, position - start);
            FUZZ_CHECK(std::strtod(run.c_str(), nullptr) == number.value);
        } else {
            FUZZ_CHECK(number.value == 0);
        }
        texts.push_back(FormatGeneral6(number.value));
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> texts = restoredTexts(bytes);
    const RestoredScores restored = RestoreSavedScores(bytes);
    FUZZ_CHECK(restored.scores == texts);
    FUZZ_CHECK(restored.invalid == (texts.size() < ScoresRestored));
    FUZZ_CHECK(SavedWorksheetFileProblem(true, bytes.size()).has_value() ==
               (bytes.size() > SavedWorksheetMostBytes));
    FUZZ_CHECK(SavedWorksheetFileProblem(false, bytes.size()).has_value());
    // The file the program writes from the restored texts: each and a blank.
    std::string rewritten;
    for (const std::string& text : texts)
        rewritten += text + " ";
    const std::vector<std::string> again = restoredTexts(rewritten);
    FUZZ_CHECK(again.size() == ScoresRestored);
    for (std::size_t i = 0; i < again.size(); ++i)
        FUZZ_CHECK(again[i] == (i < texts.size() ? texts[i] : "0"));
    return 0;
}
