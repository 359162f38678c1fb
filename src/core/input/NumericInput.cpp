#include "core/input/NumericInput.h"

#include "core/common/NumberFormat.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace korvessa {

namespace {

constexpr const char* InputErrorLine = "INPUT ERROR";
constexpr const char* NumericOnlyLine = "Enter numeric data only.";
constexpr const char* LengthLimitMessage = "Maximum length of input is 6 characters.";
constexpr const char* WideRangeSentence =
    "The valid range for this WISC-IV Index score is 45 to 155  ";
constexpr const char* NarrowRangeSentence =
    "The valid range for this WISC-IV Index score is 50 to 150 ";

// Character codes a score input lets through: Backspace, Tab, Enter, "-",
// "." and the digits.
constexpr std::array<unsigned char, 15> AcceptedKeyCodes = {8,  9,  13, 45, 46, 48, 49, 50,
                                                            51, 52, 53, 54, 55, 56, 57};

// Fraction places up to here are weighed with IntPower(10, j), exact in 32 bits.
constexpr int LastIntPowerPlace = 9;
// Every power of ten up to 10^22 is exactly a double.
constexpr int LastExactDoublePower = 22;
constexpr std::array<double, LastExactDoublePower + 1> ExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The weight 10^j of the j-th digit after the point. Up to the ninth place it
// comes from IntPower; from the tenth place on, where IntPower
// would leave 32 bits, it is the power of ten as a double: exact through
// 10^22, the nearest double after that, infinity beyond the double range
// (so a digit that far out adds nothing).
double FractionWeight(int place) {
    if (place <= LastIntPowerPlace)
        return static_cast<double>(IntPower(10, place));
    if (place <= LastExactDoublePower)
        return ExactPowersOfTen[static_cast<std::size_t>(place)];
    const std::string literal = "1e" + std::to_string(place);
    return std::strtod(literal.c_str(), nullptr);
}

struct ScanResult {
    bool accepted;
    double value;
};

// The character-by-character scan of ParseField:
// blanks are skipped anywhere, "-" only at the first position, one "." at
// most, digits build the value in double arithmetic one at a time.
ScanResult ScanNumber(const std::string& text) {
    double value = 0;
    bool negative = false;
    bool inFraction = false;
    int place = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        const char c = text[position];
        if (c == ' ')
            continue;
        if (c == '-' && position == 0) {
            negative = true;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
            place = 1;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (inFraction) {
                value = value + static_cast<double>(digit) / FractionWeight(place);
                ++place;
            } else {
                value = value * 10 + digit;
            }
        } else {
            return {false, 0};
        }
    }
    return {true, negative ? -value : value};
}

std::vector<std::string> RangeMessage(const std::string& fieldName, double value,
                                      const char* rangeSentence, char decimalSeparator) {
    return {InputErrorLine,
            "(  " + fieldName + "  " + FormatFixed(value, 3, 3, decimalSeparator) + "  )",
            rangeSentence};
}

Result<void> CheckRange(const std::string& fieldName, double value, double low, double high,
                        const char* rangeSentence, char decimalSeparator) {
    if (value >= low && value <= high)
        return {};
    return Failure{RangeMessage(fieldName, value, rangeSentence, decimalSeparator)};
}

} // namespace

// Multiplication modulo 2^32, done on unsigned numbers so that it is defined:
// the result is the exact power while it fits in 32 bits (10^9 for the base
// 10), and its low 32 bits read as a signed number beyond that (10^10 gives
// 1410065408), as 32-bit integer arithmetic gives. The parser never asks
// for more than 10^9.
int IntPower(int base, int exponent) {
    std::uint32_t result = 1;
    const auto factor = static_cast<std::uint32_t>(base);
    for (int i = 0; i < exponent; ++i)
        result *= factor;
    return static_cast<std::int32_t>(result);
}

Result<double> ParseField(const std::string& text, const std::string& fieldName) {
    if (text.empty())
        return Failure{std::vector<std::string>{InputErrorLine, "", "(  " + fieldName + "  )", "",
                                                "Data have not been entered in this field."}};
    const ScanResult scan = ScanNumber(text);
    if (!scan.accepted)
        return Failure{std::vector<std::string>{
            InputErrorLine, "(  " + fieldName + "  " + text + "  )", "", NumericOnlyLine}};
    return scan.value;
}

Result<char> FilterNumericKey(char key) {
    const auto code = static_cast<unsigned char>(key);
    for (unsigned char accepted : AcceptedKeyCodes)
        if (code == accepted)
            return key;
    return Failure{std::vector<std::string>{InputErrorLine, "", NumericOnlyLine},
                   FailureMeaning::InputRejected, true};
}

TruncatedInput TruncateInput(const std::string& text) {
    return {text.substr(0, MaxInputLength),
            Failure{LengthLimitMessage, FailureMeaning::InputRejected, true}};
}

Result<void> CheckRangeWide(const std::string& fieldName, double value, char decimalSeparator) {
    return CheckRange(fieldName, value, WideRangeLow, WideRangeHigh, WideRangeSentence,
                      decimalSeparator);
}

Result<void> CheckRangeNarrow(const std::string& fieldName, double value, char decimalSeparator) {
    return CheckRange(fieldName, value, NarrowRangeLow, NarrowRangeHigh, NarrowRangeSentence,
                      decimalSeparator);
}

} // namespace korvessa
