#include "core/input/SavedWorksheetFormat.h"

#include "core/common/FloatChars.h"
#include "core/common/NumberFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace korvessa {

namespace {

constexpr char EndOfFileCode = 26;
constexpr unsigned char LastSeparatorCode = 32;
constexpr int GeneralSignificantDigits = 6;
constexpr int LowestFixedExponent = -4;
constexpr int FirstScientificExponent = 6;

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= LastSeparatorCode;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsExeAt(const std::string& path, std::size_t i) {
    static constexpr char Exe[] = "exe";
    if (path[i] != '.' || i + 3 >= path.size())
        return false;
    for (std::size_t k = 0; k < 3; ++k)
        if (std::tolower(static_cast<unsigned char>(path[i + 1 + k])) != Exe[k])
            return false;
    return true;
}

std::size_t SkipDigits(const std::string& run, std::size_t i) {
    while (i < run.size() && IsDigit(run[i]))
        ++i;
    return i;
}

// The forms taken for a number: an optional sign, then digits with an
// optional "." and further digits, or "." and at least one digit; then an
// optional exponent, "E" or "e", an optional sign and at least one digit.
// So "1." and ".5" are numbers; a lone sign, a lone point, a sign or point
// followed by an exponent ("-e5", ".e5"), an exponent alone ("e5") and an
// exponent without digits ("1e", "1e+") are not.
bool IsDecimalNumber(const std::string& run) {
    std::size_t i = 0;
    if (i < run.size() && (run[i] == '+' || run[i] == '-'))
        ++i;
    const std::size_t integerStart = i;
    i = SkipDigits(run, i);
    std::size_t mantissaDigits = i - integerStart;
    if (i < run.size() && run[i] == '.') {
        const std::size_t fractionStart = ++i;
        i = SkipDigits(run, i);
        mantissaDigits += i - fractionStart;
    }
    if (mantissaDigits == 0)
        return false;
    if (i < run.size() && (run[i] == 'E' || run[i] == 'e')) {
        ++i;
        if (i < run.size() && (run[i] == '+' || run[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        i = SkipDigits(run, i);
        if (i == exponentStart)
            return false;
    }
    return i == run.size();
}

// The nearest double to a run that IsDecimalNumber accepted. A run whose
// value lies outside the range of a double (such as 1e400 or 1e-400) is not
// taken as a number.
SavedNumber ConvertRun(const std::string& run) {
    const char* first = run.data();
    const char* last = run.data() + run.size();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = FromChars(first, last, value);
    if (error != std::errc() || end != last)
        return {false, 0};
    return {true, value};
}

std::string GeneralFixed(const DecimalDigits& number) {
    const int exponent = number.exponent;
    const std::string& digits = number.digits;
    if (exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto integerLength = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerLength)
        return digits + std::string(integerLength - digits.size(), '0');
    return digits.substr(0, integerLength) + "." + digits.substr(integerLength);
}

std::string GeneralScientific(const DecimalDigits& number) {
    std::string text(1, number.digits[0]);
    if (number.digits.size() > 1)
        text += "." + number.digits.substr(1);
    text += "E";
    if (number.exponent < 0)
        text += "-";
    text += std::to_string(std::abs(number.exponent));
    return text;
}

} // namespace

std::string GetExeFolder(const std::string& exePath) {
    std::size_t lastBackslash = 0; // none seen yet: the result would be empty
    for (std::size_t i = 0; i < exePath.size(); ++i) {
        if (exePath[i] == '\\')
            lastBackslash = i;
        else if (IsExeAt(exePath, i))
            return exePath.substr(0, lastBackslash);
    }
    return {};
}

std::optional<std::string> SavedWorksheetFileProblem(bool plainFile, std::uint64_t size) {
    if (!plainFile)
        return std::string("The saved worksheet file is not a plain file");
    if (size > SavedWorksheetMostBytes)
        return "The saved worksheet file is larger than " +
               std::to_string(SavedWorksheetMostBytes) + " bytes";
    return std::nullopt;
}

std::string SavedWorksheetBytes(const std::array<std::string, SavedScoreCount>& scoreTexts) {
    std::string bytes;
    for (const std::string& text : scoreTexts)
        bytes += text + ' ';
    bytes.append(SavedEmptyInputCount, ' ');
    return bytes;
}

RestoredScores RestoreSavedScores(const std::string& bytes) {
    RestoredScores restored;
    std::size_t position = 0;
    for (int i = 0; i < SavedScoreCount; ++i) {
        const SavedNumber number = ReadSavedNumber(bytes, position);
        if (!number.ok) {
            restored.invalid = true;
            break;
        }
        restored.scores.push_back(FormatGeneral6(number.value));
    }
    return restored;
}

SavedNumber ReadSavedNumber(const std::string& bytes, std::size_t& position) {
    while (position < bytes.size() && bytes[position] != EndOfFileCode &&
           IsSeparator(bytes[position]))
        ++position;
    if (position >= bytes.size() || bytes[position] == EndOfFileCode)
        return {true, 0};
    const std::size_t start = position;
    while (position < bytes.size() && !IsSeparator(bytes[position]))
        ++position;
    const std::string run = bytes.substr(start, position - start);
    if (!IsDecimalNumber(run))
        return {false, 0};
    return ConvertRun(run);
}

// Rounded as the report rounds (to 18 significant digits of the exact value
// first, then to six, halves away from zero), so 0.1234565 gives 0.123457;
// the notation is chosen after rounding, so 999999.5 gives 1E6.
std::string FormatGeneral6(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const DecimalDigits number = RoundedDigits(value, GeneralSignificantDigits);
    if (number.digits.empty())
        return "0";
    const bool fixed =
        number.exponent >= LowestFixedExponent && number.exponent < FirstScientificExponent;
    const std::string text = fixed ? GeneralFixed(number) : GeneralScientific(number);
    return number.negative ? "-" + text : text;
}

} // namespace korvessa
