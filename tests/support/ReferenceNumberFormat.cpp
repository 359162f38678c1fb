// The report's fixed-point formatter as it was written first, with every
// digit in a string of its own: the reference that the faster one in
// core/common/NumberFormat.cpp must match byte for byte. Also the --csv row
// as first written, each number appended on its own.
#include "support/ReferenceNumberFormat.h"

#include "core/common/FloatChars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace reference {

using namespace korvessa;

namespace {

struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

constexpr int FirstRoundingDigits = 18;
// One digit more than the first rounding keeps decides it (halves away from zero).
constexpr std::size_t GuardedDigits = FirstRoundingDigits + 1;
constexpr int ExtendedSignificandBits = 64;
constexpr std::uint64_t Low32Bits = 0xffffffffu;
// Slightly above log10(2), so that multiplying by it over-estimates for positive exponents.
constexpr double Log10Of2Above = 0.30103;

// Adds one unit in the last place to a string of decimal digits; returns
// true when the carry ran out of the front (the digits all became '0').
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// Cuts the digits to `count` significant digits, halves away from zero.
void RoundSignificantInPlace(DecimalDigits& number, int count) {
    if (count < 1)
        count = 1;
    if (static_cast<int>(number.digits.size()) <= count)
        return;
    const bool up = number.digits[static_cast<std::size_t>(count)] >= '5';
    number.digits.resize(static_cast<std::size_t>(count));
    if (up && IncrementDigits(number.digits)) {
        number.digits.insert(number.digits.begin(), '1');
        number.digits.pop_back();
        ++number.exponent;
    }
    number.digits.resize(number.digits.find_last_not_of('0') + 1);
}

// A positive, finite Extended as significand * 2^(exponent - 64), the
// significand's top bit set for normal numbers (frexp's exponent).
struct BinaryParts {
    std::uint64_t significand;
    int exponent;
};

// Straight from the x87 format's fields (64-bit significand, then sign and a
// 15-bit exponent biased by 16383), which costs far less than frexp.
BinaryParts SplitBinary(Extended magnitude) {
    constexpr int ExponentBias = 16383;
    const ExtendedBits bits = ExtendedBitsOf(magnitude);
    const int biased = bits.signExponent & 0x7fff;
    // A subnormal number has the exponent field 0 and means 2^(1 - bias).
    return {bits.significand, (biased == 0 ? 1 : biased) - ExponentBias + 1};
}

// How many significant digits the exact decimal expansion of a finite,
// positive Extended can have at most: from the leading digit (estimated
// from above) down to the last binary place in use, which, below the units,
// is also the last decimal place (2^-k has exactly k decimals).
int ExactDigitCount(Extended magnitude) {
    const BinaryParts parts = SplitBinary(magnitude);
    const int binaryExponent = parts.exponent;
    std::uint64_t significand = parts.significand;
    int lowestBit = binaryExponent - ExtendedSignificandBits;
    while (significand != 0 && (significand & 1u) == 0) {
        significand >>= 1;
        ++lowestBit;
    }
    const int leadingPlaceAbove = static_cast<int>(std::floor(binaryExponent * Log10Of2Above)) + 2;
    const int lastPlace = std::min(lowestBit, 0);
    return leadingPlaceAbove - lastPlace + 1;
}

// The exact decimal expansion of a finite, positive value: %Le writes every
// digit exactly when asked for at least as many as exist.
DecimalDigits ExactDigits(Extended magnitude) {
    const int count = ExactDigitCount(magnitude);
    const std::string text = ExtendedScientific(magnitude, count - 1);

    DecimalDigits number;
    const std::size_t e = text.find('e');
    number.digits.reserve(e);
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            number.digits.push_back(text[i]);
    number.exponent = std::atoi(text.c_str() + e + 1);
    const std::size_t last = number.digits.find_last_not_of('0');
    number.digits.resize(last + 1);
    return number;
}

// A binary fraction of up to 128 bits, held as four 32-bit limbs (most
// significant first), from which decimal digits are taken nine at a time.
class BinaryFraction {
public:
    static constexpr int ChunkDigits = 9;

    BinaryFraction(std::uint64_t high, std::uint64_t low)
        : m_limbs{high >> 32, high & Low32Bits, low >> 32, low & Low32Bits} {}

    bool isZero() const { return (m_limbs[0] | m_limbs[1] | m_limbs[2] | m_limbs[3]) == 0; }

    // Multiplies by 10^9 and returns the whole part that comes out: the next
    // nine digits. A limb times 10^9 plus the carry stays below 2^62.
    std::uint32_t nextChunk() {
        constexpr std::uint64_t ChunkScale = 1000000000;
        std::uint64_t carry = 0;
        for (auto limb = m_limbs.rbegin(); limb != m_limbs.rend(); ++limb) {
            const std::uint64_t product = *limb * ChunkScale + carry;
            *limb = product & Low32Bits;
            carry = product >> 32;
        }
        return static_cast<std::uint32_t>(carry);
    }

private:
    std::array<std::uint64_t, 4> m_limbs;
};

// Appends the nine digits of a chunk (leading zeros included), except that
// zeros before the first significant digit only move the exponent down.
void AppendChunk(std::uint32_t chunk, DecimalDigits& number) {
    std::array<char, BinaryFraction::ChunkDigits> text{};
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit) {
        *digit = static_cast<char>('0' + chunk % 10);
        chunk /= 10;
    }
    for (char digit : text) {
        if (number.digits.empty() && digit == '0')
            --number.exponent;
        else
            number.digits.push_back(digit);
    }
}

// The quick road to the digits, for 2^-64 <= magnitude < 2^64, where the
// whole part fits 64 bits and the fraction 128: the first 19 significant
// digits of the exact expansion (fewer when it ends sooner), not rounded.
// That is all the rounding to 18 digits looks at. False outside the window.
bool LeadingDigits(Extended magnitude, DecimalDigits& number) {
    const auto [significand, binaryExponent] = SplitBinary(magnitude);
    if (binaryExponent > ExtendedSignificandBits || binaryExponent < 1 - ExtendedSignificandBits)
        return false;
    const int fractionBits = ExtendedSignificandBits - binaryExponent; // 0 to 127
    std::uint64_t whole = 0;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    if (fractionBits == 0) {
        whole = significand;
    } else if (fractionBits < 64) {
        whole = significand >> fractionBits;
        high = significand << (64 - fractionBits);
    } else if (fractionBits == 64) {
        high = significand;
    } else {
        high = significand >> (fractionBits - 64);
        low = significand << (128 - fractionBits);
    }

    number.digits.clear();
    number.digits.reserve(GuardedDigits + BinaryFraction::ChunkDigits);
    number.exponent = -1;
    if (whole != 0) {
        std::array<char, 20> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole);
        number.digits.assign(buffer.data(), result.ptr);
        number.exponent = static_cast<int>(number.digits.size()) - 1;
    }
    BinaryFraction rest(high, low);
    while (number.digits.size() < GuardedDigits && !rest.isZero())
        AppendChunk(rest.nextChunk(), number);
    number.digits.resize(std::min(number.digits.size(), GuardedDigits));
    number.digits.resize(number.digits.find_last_not_of('0') + 1);
    return true;
}

std::string PadLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string NonFiniteText(Extended value) {
    if (ExtendedIsNaN(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

// The value times 10^decimals, rounded to a whole number (halves away from
// zero), as a string of digits without leading zeros ("0" for zero).
std::string ScaledWholeDigits(const DecimalDigits& number, int decimals) {
    if (number.digits.empty())
        return "0";
    // Number of leading digits that lie at or above the last decimal kept.
    const int keep = number.exponent + decimals + 1;
    const int available = static_cast<int>(number.digits.size());
    if (keep >= available)
        return number.digits + std::string(static_cast<std::size_t>(keep - available), '0');
    if (keep < 0)
        return "0";
    std::string whole = number.digits.substr(0, static_cast<std::size_t>(keep));
    if (number.digits[static_cast<std::size_t>(keep)] >= '5' && IncrementDigits(whole))
        whole.insert(whole.begin(), '1');
    return whole.empty() ? "0" : whole;
}

DecimalDigits RoundedDigits(Extended value, int significant) {
    DecimalDigits number;
    if (value == 0 || !ExtendedIsFinite(value))
        return number;
    const Extended magnitude = ExtendedAbs(value);
    if (!LeadingDigits(magnitude, number))
        number = ExactDigits(magnitude);
    number.negative = value < 0;
    RoundSignificantInPlace(number, FirstRoundingDigits);
    if (significant < FirstRoundingDigits)
        RoundSignificantInPlace(number, significant);
    return number;
}

} // namespace

std::string FormatFixed(Extended value, int width, int decimals, char decimalSeparator) {
    if (!ExtendedIsFinite(value))
        return PadLeft(NonFiniteText(value), width);
    decimals = std::max(decimals, 0);
    std::string whole = ScaledWholeDigits(RoundedDigits(value, FirstRoundingDigits), decimals);
    const bool isZero = whole.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(whole.size()) <= decimals)
        whole.insert(0, static_cast<std::size_t>(decimals) + 1 - whole.size(), '0');

    std::string text;
    if (value < 0 && !isZero)
        text.push_back('-');
    const std::size_t integerLength = whole.size() - static_cast<std::size_t>(decimals);
    text.append(whole, 0, integerLength);
    if (decimals > 0) {
        text.push_back(decimalSeparator);
        text.append(whole, integerLength, std::string::npos);
    }
    return PadLeft(std::move(text), width);
}

namespace {

template <typename Number> void appendReferenceField(std::string& out, Number value) {
    char buffer[32];
    const auto written = ToChars(buffer, buffer + sizeof buffer, value);
    out.push_back(',');
    out.append(buffer, static_cast<std::size_t>(written.ptr - buffer));
}

} // namespace

std::string CsvRow(std::int64_t row, const AnalysisOptions& options, const AnalysisResult& r) {
    std::string out = std::to_string(row);
    appendReferenceField(out, options.criterion.row());
    appendReferenceField(out, static_cast<int>(options.differenceBasis));
    for (double v : r.scores)
        appendReferenceField(out, v);
    for (double v : r.percentLower)
        appendReferenceField(out, v);
    appendReferenceField(out, r.scoreMean);
    for (int i = 0; i < IndexCount; ++i)
        appendReferenceField(out, static_cast<double>(ScoreDeviation(r, i)));
    for (double v : r.deviationPercent)
        appendReferenceField(out, v);
    for (int p = 0; p < PairCount; ++p)
        appendReferenceField(out, static_cast<double>(PairDifference(r, p)));
    for (double v : r.pairwisePercent)
        appendReferenceField(out, v);
    appendReferenceField(out, r.lowCount);
    appendReferenceField(out, r.deviationCount);
    appendReferenceField(out, r.pairwiseCount);
    appendReferenceField(out, r.lowBaseRate);
    appendReferenceField(out, r.deviationBaseRate);
    appendReferenceField(out, r.pairwiseBaseRate);
    out.append("\r\n");
    return out;
}

} // namespace reference
