#include "core/common/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace korvessa {

namespace {

constexpr int FirstRoundingDigits = 18;
// One digit more than the first rounding keeps decides it (halves away from zero).
constexpr std::size_t GuardedDigits = FirstRoundingDigits + 1;
constexpr int ExtendedSignificandBits = 64;
constexpr std::uint64_t Low32Bits = 0xffffffffu;
// Slightly above log10(2), so that multiplying by it over-estimates for positive exponents.
constexpr double Log10Of2Above = 0.30103;

// Leading significant digits of a value, held without allocating: value =
// 0.d1d2d3... x 10^(exponent+1), the first digit standing for 10^exponent.
// The fraction's digits come nine at a time, so there is room for one
// chunk beyond the guarded digits.
struct LeadingDigitBuffer {
    std::array<char, 32> digits{};
    int count = 0; // 0 for zero
    int exponent = 0;

    void dropTrailingZeros() {
        while (count > 0 && digits[static_cast<std::size_t>(count - 1)] == '0')
            --count;
    }
};

// Adds one unit in the last place to digits[0, count); returns true when the
// carry ran out of the front (the digits all became '0').
bool IncrementDigits(char* digits, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Cuts the digits to `count` significant digits, halves away from zero.
void RoundSignificant(LeadingDigitBuffer& number, int count) {
    if (count < 1)
        count = 1;
    if (number.count <= count)
        return;
    const bool up = number.digits[static_cast<std::size_t>(count)] >= '5';
    number.count = count;
    if (up && IncrementDigits(number.digits.data(), count)) {
        number.digits[0] = '1'; // 99.9 became 00.0: now 10.0, one digit fewer kept
        ++number.exponent;
    }
    number.dropTrailingZeros();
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

// The first 19 significant digits of the exact decimal expansion of a
// finite, positive value (fewer when it ends sooner), not rounded: the C
// library writes every digit exactly when asked for at least as many as exist
// (%Le, or the program's own for the software Extended).
void ExactLeadingDigits(Extended magnitude, LeadingDigitBuffer& number) {
    const int count = ExactDigitCount(magnitude);
    const std::string text = ExtendedScientific(magnitude, count - 1);

    const std::size_t e = text.find('e');
    number.count = 0;
    for (std::size_t i = 0; i < e && number.count < static_cast<int>(GuardedDigits); ++i)
        if (text[i] != '.')
            number.digits[static_cast<std::size_t>(number.count++)] = text[i];
    number.exponent = std::atoi(text.c_str() + e + 1);
    number.dropTrailingZeros();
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

// "00", "01", ..., "99": two digits at a time.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The nine digits of a chunk below 10^9, leading zeros included, then as
// many zeros again: nine characters may be copied from any of the first ten
// places.
using ChunkText = std::array<char, 2 * BinaryFraction::ChunkDigits>;
ChunkText NineDigits(std::uint32_t chunk) {
    ChunkText text{};
    constexpr std::uint32_t FirstDigitScale = 100000000;
    const std::uint32_t first = chunk / FirstDigitScale;
    chunk -= first * FirstDigitScale;
    text[0] = static_cast<char>('0' + first);
    // The pairs from the last: places 7-8, 5-6, 3-4, 1-2.
    for (std::size_t pairs = 4; pairs > 0; --pairs) {
        const std::size_t at = 2 * pairs - 1;
        const std::uint32_t pair = chunk % 100;
        chunk /= 100;
        text[at] = DigitPairs[2 * pair];
        text[at + 1] = DigitPairs[2 * pair + 1];
    }
    return text;
}

// Appends the nine digits of a chunk (leading zeros included), except that
// zeros before the first significant digit only move the exponent down.
// The copy is of a fixed nine characters, which the compiler makes a few
// moves (a copy of a varying length would be a C library call); what it
// writes beyond the new count lies within the buffer (count < 19 before).
void AppendChunk(std::uint32_t chunk, LeadingDigitBuffer& number) {
    constexpr std::size_t Digits = BinaryFraction::ChunkDigits;
    const ChunkText text = NineDigits(chunk);
    std::size_t first = 0;
    if (number.count == 0)
        while (first < Digits && text[first] == '0')
            ++first;
    number.exponent -= static_cast<int>(first);
    std::memcpy(number.digits.data() + number.count, text.data() + first, Digits);
    number.count += static_cast<int>(Digits - first);
}

// No number of decimals: every digit the rounding to 18 digits looks at.
constexpr int AllDigits = -1;

// Whether the digits at hand (fewer than 18) decide the value rounded to 18
// significant digits and then to `decimals` places, as the whole expansion
// would: the second rounding looks at the digits down to the one after the
// last decimal kept, and the first can change them (or the exponent) only by
// a carry, which runs up from the 18th digit through nines alone. A digit
// other than 9 after that one stops every such carry.
bool DecideDecimals(const LeadingDigitBuffer& number, int decimals) {
    if (decimals == AllDigits || number.count == 0 || number.count >= FirstRoundingDigits)
        return false;
    // Counted from 1 for the leading digit: the last decimal kept is at
    // exponent + decimals + 1, the digit that rounds it one after.
    const long long afterRounding = static_cast<long long>(number.exponent) + decimals + 3;
    for (long long place = std::max(afterRounding, 1LL); place <= number.count; ++place)
        if (number.digits[static_cast<std::size_t>(place - 1)] != '9')
            return true;
    return false;
}

// The quick road to the digits, for 2^-64 <= magnitude < 2^64, where the
// whole part fits 64 bits and the fraction 128: the first 19 significant
// digits of the exact expansion (fewer when it ends sooner), not rounded.
// That is all the rounding to 18 digits looks at. Given a number of decimals,
// it stops as soon as the digits at hand decide the value rounded to 18
// digits and then to as many places (DecideDecimals), which is what a fixed
// text needs; *decided then says so. False outside the window.
bool LeadingDigits(Extended magnitude, LeadingDigitBuffer& number, int decimals = AllDigits,
                   bool* decided = nullptr) {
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

    number.count = 0;
    number.exponent = -1;
    if (whole != 0) {
        const auto result =
            std::to_chars(number.digits.data(), number.digits.data() + number.digits.size(), whole);
        number.count = static_cast<int>(result.ptr - number.digits.data());
        number.exponent = number.count - 1;
    }
    BinaryFraction rest(high, low);
    bool enough = DecideDecimals(number, decimals);
    while (!enough && number.count < static_cast<int>(GuardedDigits) && !rest.isZero()) {
        AppendChunk(rest.nextChunk(), number);
        enough = DecideDecimals(number, decimals);
    }
    if (decided)
        *decided = enough;
    number.count = std::min(number.count, static_cast<int>(GuardedDigits));
    number.dropTrailingZeros();
    return true;
}

const char* NonFiniteText(Extended value) {
    if (ExtendedIsNaN(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

// The digits of a finite value rounded to 18 significant digits (halves
// away from zero); no digits for zero.
LeadingDigitBuffer EighteenDigits(Extended value) {
    LeadingDigitBuffer number;
    if (value == 0)
        return number;
    const Extended magnitude = ExtendedAbs(value);
    if (!LeadingDigits(magnitude, number))
        ExactLeadingDigits(magnitude, number);
    RoundSignificant(number, FirstRoundingDigits);
    return number;
}

// Digits of a finite value from which ScaleToWhole(digits, decimals) gives
// what it gives from EighteenDigits(value): most often the first few, as
// far as they decide it.
LeadingDigitBuffer DigitsForDecimals(Extended value, int decimals) {
    LeadingDigitBuffer number;
    bool decided = false;
    if (value != 0 && LeadingDigits(ExtendedAbs(value), number, decimals, &decided) && decided)
        return number;
    return EighteenDigits(value);
}

// The value times 10^decimals, rounded to a whole number (halves away from
// zero): the digits in head (no leading zeros; "0" for zero) followed by
// `zeros` zeros.
struct ScaledWhole {
    std::array<char, 32> head{};
    int headCount = 0;
    int zeros = 0;

    int length() const { return headCount + zeros; }
    char at(int i) const { return i < headCount ? head[static_cast<std::size_t>(i)] : '0'; }
    bool isZero() const { return headCount == 1 && head[0] == '0' && zeros == 0; }
};

ScaledWhole ScaleToWhole(const LeadingDigitBuffer& number, int decimals) {
    ScaledWhole whole;
    // Number of leading digits that lie at or above the last decimal kept.
    const long long keep = static_cast<long long>(number.exponent) + decimals + 1;
    if (number.count == 0 || keep < 0) {
        whole.head[0] = '0';
        whole.headCount = 1;
        return whole;
    }
    // Whole buffers are copied (a fixed size, a few moves, no library call).
    whole.head = number.digits;
    if (keep >= number.count) {
        whole.headCount = number.count;
        whole.zeros = static_cast<int>(keep - number.count);
        return whole;
    }
    const int kept = static_cast<int>(keep);
    const bool carriedOut = number.digits[static_cast<std::size_t>(kept)] >= '5' &&
                            IncrementDigits(whole.head.data(), kept);
    if (carriedOut) {
        // The kept digits (if any) all became '0': a 1 in front of as many zeros.
        whole.head[static_cast<std::size_t>(kept)] = '0';
        whole.head[0] = '1';
        whole.headCount = kept + 1;
        return whole;
    }
    whole.headCount = kept;
    if (kept == 0) {
        whole.head[0] = '0';
        whole.headCount = 1;
    }
    return whole;
}

void AppendPadding(std::string& out, std::size_t length, int width) {
    if (static_cast<long long>(length) < width)
        out.append(static_cast<std::size_t>(width) - length, ' ');
}

} // namespace

DecimalDigits RoundedDigits(Extended value, int significant) {
    DecimalDigits number;
    if (value == 0 || !ExtendedIsFinite(value))
        return number;
    LeadingDigitBuffer digits = EighteenDigits(value);
    if (significant < FirstRoundingDigits)
        RoundSignificant(digits, significant);
    number.negative = value < 0;
    number.digits.assign(digits.digits.data(), static_cast<std::size_t>(digits.count));
    number.exponent = digits.exponent;
    return number;
}

namespace {

// Where FormatFixed's text puts its characters: the blanks in front, then
// either the text of a value that is not finite or the sign, the digits and
// the separator.
struct FixedLayout {
    std::string_view nonFinite; // empty for a finite value
    ScaledWhole whole;
    bool negative = false;
    int leadingZeros = 0;  // zeros in front of the digits, one before the separator at least
    int shown = 0;         // digits shown, leading zeros included
    int integerLength = 0; // of them before the separator
    int decimals = 0;
    std::size_t padding = 0;
    std::size_t length = 0; // without the padding

    std::size_t size() const { return padding + length; }
};

FixedLayout LayOutFixed(Extended value, int width, int decimals) {
    FixedLayout layout;
    if (!ExtendedIsFinite(value)) {
        layout.nonFinite = NonFiniteText(value);
        layout.length = layout.nonFinite.size();
    } else {
        layout.decimals = std::max(decimals, 0);
        layout.whole = ScaleToWhole(DigitsForDecimals(value, layout.decimals), layout.decimals);
        layout.negative = value < 0 && !layout.whole.isZero();
        layout.leadingZeros = std::max(layout.decimals + 1 - layout.whole.length(), 0);
        layout.shown = layout.whole.length() + layout.leadingZeros;
        layout.integerLength = layout.shown - layout.decimals;
        layout.length = static_cast<std::size_t>(layout.negative) +
                        static_cast<std::size_t>(layout.shown) + (layout.decimals > 0 ? 1u : 0u);
    }
    if (static_cast<long long>(layout.length) < width)
        layout.padding = static_cast<std::size_t>(width) - layout.length;
    return layout;
}

// Writes count blanks: sixteen at a time, the last piece overlapping the one
// before, in moves of a fixed size that need no C library call (a loop of
// stores could become one).
void WriteBlanks(char* to, std::size_t count) {
    constexpr std::array<char, 16> Blanks = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                             ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    constexpr std::size_t Piece = Blanks.size();
    if (count >= Piece) {
        for (std::size_t at = 0; at + Piece < count; at += Piece)
            std::memcpy(to + at, Blanks.data(), Piece);
        std::memcpy(to + count - Piece, Blanks.data(), Piece);
    } else if (count >= 8) {
        std::memcpy(to, Blanks.data(), 8);
        std::memcpy(to + count - 8, Blanks.data(), 8);
    } else if (count >= 4) {
        std::memcpy(to, Blanks.data(), 4);
        std::memcpy(to + count - 4, Blanks.data(), 4);
    } else {
        if (count >= 2) {
            std::memcpy(to, Blanks.data(), 2);
            std::memcpy(to + count - 2, Blanks.data(), 2);
        } else if (count == 1) {
            *to = ' ';
        }
    }
}

// Writes the laid-out text at to (room for layout.size() characters) and
// returns its end.
char* WriteLaidOut(char* to, const FixedLayout& layout, char decimalSeparator) {
    WriteBlanks(to, layout.padding);
    char* next = to + layout.padding;
    for (const char c : layout.nonFinite)
        *next++ = c;
    if (layout.negative)
        *next++ = '-';
    for (int i = 0; i < layout.shown; ++i) {
        if (i == layout.integerLength)
            *next++ = decimalSeparator;
        *next++ = i < layout.leadingZeros ? '0' : layout.whole.at(i - layout.leadingZeros);
    }
    return next;
}

} // namespace

char* WriteFixed(char* to, char* end, Extended value, int width, int decimals,
                 char decimalSeparator) {
    const FixedLayout layout = LayOutFixed(value, width, decimals);
    if (layout.size() > static_cast<std::size_t>(end - to))
        return nullptr;
    return WriteLaidOut(to, layout, decimalSeparator);
}

void AppendFixed(std::string& out, Extended value, int width, int decimals, char decimalSeparator) {
    const FixedLayout layout = LayOutFixed(value, width, decimals);
    const std::size_t start = out.size();
    out.resize(start + layout.size());
    WriteLaidOut(out.data() + start, layout, decimalSeparator);
}

std::string FormatFixed(Extended value, int width, int decimals, char decimalSeparator) {
    std::string text;
    AppendFixed(text, value, width, decimals, decimalSeparator);
    return text;
}

char* WriteInt(char* to, char* end, int value, int width) {
    std::array<char, 16> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    const auto length = static_cast<std::size_t>(written.ptr - digits.data());
    const std::size_t padding =
        static_cast<long long>(length) < width ? static_cast<std::size_t>(width) - length : 0;
    if (padding + length > static_cast<std::size_t>(end - to))
        return nullptr;
    WriteBlanks(to, padding);
    to += padding;
    for (std::size_t i = 0; i < length; ++i)
        *to++ = digits[i];
    return to;
}

void AppendInt(std::string& out, int value, int width) {
    std::array<char, 16> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    const auto length = static_cast<std::size_t>(written.ptr - digits.data());
    AppendPadding(out, length, width);
    out.append(digits.data(), length);
}

std::string FormatInt(int value, int width) {
    std::string text;
    AppendInt(text, value, width);
    return text;
}

} // namespace korvessa
