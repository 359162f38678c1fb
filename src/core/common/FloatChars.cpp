#include "core/common/FloatChars.h"

#include "core/common/FloatCharsPowers.h"
#include "core/extended/DecimalExpansion.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace korvessa {

namespace {

// The most digits a whole double has (below 2^1024 < 10^309).
constexpr std::size_t MostWholeDigits = 309;

// A double's fields: value = significand * 2^power.
struct BinaryParts {
    std::uint64_t fraction = 0; // the stored 52 bits
    int biased = 0;             // the stored exponent
    std::uint64_t significand = 0;
    int power = 0;
};

BinaryParts PartsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    BinaryParts parts;
    parts.biased = static_cast<int>((bits >> 52) & 0x7ff);
    parts.fraction = bits & ((std::uint64_t{1} << 52) - 1);
    parts.significand =
        parts.biased == 0 ? parts.fraction : parts.fraction | (std::uint64_t{1} << 52);
    parts.power = (parts.biased == 0 ? 1 : parts.biased) - 1075;
    return parts;
}

// The shortest decimal number that reads back as a double, and of those
// the nearest to it (ties to even): significand * 10^exponent.
struct ShortestDecimal {
    std::uint64_t significand = 0;
    int exponent = 0;
};

// floor(log10(2^e)) for 0 <= e <= 1650.
int FloorLog10OfPowerOfTwo(int e) {
    return static_cast<int>((static_cast<std::uint32_t>(e) * 78913) >> 18);
}
// floor(log10(5^e)) for 0 <= e <= 2620.
int FloorLog10OfPowerOfFive(int e) {
    return static_cast<int>((static_cast<std::uint32_t>(e) * 732923) >> 20);
}
// The bits of 5^e (1 for e = 0) for 0 <= e <= 3528.
int BitsOfPowerOfFive(int e) {
    return static_cast<int>((static_cast<std::uint32_t>(e) * 1217359) >> 19) + 1;
}

int FactorsOfFive(std::uint64_t value) {
    int count = 0;
    for (; value % 5 == 0; value /= 5)
        ++count;
    return count;
}
bool MultipleOfPowerOfFive(std::uint64_t value, int power) {
    return FactorsOfFive(value) >= power;
}
bool MultipleOfPowerOfTwo(std::uint64_t value, int power) {
    return (value & ((std::uint64_t{1} << power) - 1)) == 0;
}

// a * b as two 64-bit halves, from four 32-bit products (WebAssembly has no
// wider multiplication, and the library routine for 128 bits is a call).
void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
    constexpr std::uint64_t Half = 0xffffffffu;
    const std::uint64_t lowLow = (a & Half) * (b & Half);
    const std::uint64_t lowHigh = (a & Half) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & Half);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & Half) + (highLow & Half);
    high = (a >> 32) * (b >> 32) + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    low = (middle << 32) | (lowLow & Half);
}

// (m * factor) >> shift for a factor of 125 bits {low, high}, m below 2^55
// and shift from 64 to 127, the result below 2^64.
std::uint64_t MultiplyShift(std::uint64_t m, const std::uint64_t (&factor)[2], int shift) {
    std::uint64_t lowHigh = 0;
    std::uint64_t lowLow = 0;
    MultiplyWide(m, factor[0], lowHigh, lowLow);
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    MultiplyWide(m, factor[1], high, low);
    low += lowHigh;
    high += low < lowHigh;
    const int rest = shift - 64;
    if (rest == 0)
        return low;
    return (high << (64 - rest)) | (low >> rest);
}

// The digits of a positive, finite double, by the method of U. Adams
// ("Ryu: fast float-to-string conversion", PLDI 2018): the value and the
// bounds halfway to its neighbours scaled by a power of ten with 125-bit
// powers of five, exact enough to tell the shortest number between the
// bounds; the few cases where a bound or the value is a whole number of the
// last unit kept are told apart exactly.
ShortestDecimal ShortestOf(const BinaryParts& parts) {
    using float_chars::InversePowersOfFive;
    using float_chars::PowerBits;
    using float_chars::PowersOfFive;
    // In quarters of the last place: the value, and the bounds (the gap below
    // a power of two is half the gap above it).
    const int e2 = parts.power - 2;
    const std::uint64_t m2 = parts.significand;
    const bool acceptBounds = (m2 & 1) == 0; // the bounds read back as the value
    const std::uint64_t mv = 4 * m2;
    const std::uint64_t mmShift = parts.fraction != 0 || parts.biased <= 1 ? 1 : 0;
    std::uint64_t vr = 0;
    std::uint64_t vp = 0;
    std::uint64_t vm = 0;
    int e10 = 0;
    bool vmIsTrailingZeros = false;
    bool vrIsTrailingZeros = false;
    if (e2 >= 0) {
        const int q = FloorLog10OfPowerOfTwo(e2) - (e2 > 3 ? 1 : 0);
        e10 = q;
        const int k = PowerBits + BitsOfPowerOfFive(q) - 1;
        const int shift = -e2 + q + k;
        const auto& factor = InversePowersOfFive[q];
        vr = MultiplyShift(4 * m2, factor, shift);
        vp = MultiplyShift(4 * m2 + 2, factor, shift);
        vm = MultiplyShift(4 * m2 - 1 - mmShift, factor, shift);
        if (q <= 21) {
            // At most one of mv, mp and mm is a multiple of 5.
            if (mv % 5 == 0)
                vrIsTrailingZeros = MultipleOfPowerOfFive(mv, q);
            else if (acceptBounds)
                vmIsTrailingZeros = MultipleOfPowerOfFive(mv - 1 - mmShift, q);
            else
                vp -= MultipleOfPowerOfFive(mv + 2, q) ? 1 : 0;
        }
    } else {
        const int q = FloorLog10OfPowerOfFive(-e2) - (-e2 > 1 ? 1 : 0);
        e10 = q + e2;
        const int i = -e2 - q;
        const int k = BitsOfPowerOfFive(i) - PowerBits;
        const int shift = q - k;
        const auto& factor = PowersOfFive[i];
        vr = MultiplyShift(4 * m2, factor, shift);
        vp = MultiplyShift(4 * m2 + 2, factor, shift);
        vm = MultiplyShift(4 * m2 - 1 - mmShift, factor, shift);
        if (q <= 1) {
            // mv = 4 * m2 has at least two trailing zero bits.
            vrIsTrailingZeros = true;
            if (acceptBounds)
                vmIsTrailingZeros = mmShift == 1; // mm = mv - 1 - mmShift
            else
                --vp; // mp = mv + 2 has at least one trailing zero bit
        } else if (q < 63) {
            vrIsTrailingZeros = MultipleOfPowerOfTwo(mv, q);
        }
    }

    // Drop digits while the bounds still hold a shorter number.
    int removed = 0;
    std::uint64_t lastRemovedDigit = 0;
    std::uint64_t output = 0;
    if (vmIsTrailingZeros || vrIsTrailingZeros) {
        for (; vp / 10 > vm / 10; ++removed) {
            vmIsTrailingZeros &= vm % 10 == 0;
            vrIsTrailingZeros &= lastRemovedDigit == 0;
            lastRemovedDigit = vr % 10;
            vr /= 10;
            vp /= 10;
            vm /= 10;
        }
        if (vmIsTrailingZeros) {
            for (; vm % 10 == 0; ++removed) {
                vrIsTrailingZeros &= lastRemovedDigit == 0;
                lastRemovedDigit = vr % 10;
                vr /= 10;
                vp /= 10;
                vm /= 10;
            }
        }
        if (vrIsTrailingZeros && lastRemovedDigit == 5 && vr % 2 == 0)
            lastRemovedDigit = 4; // exactly halfway: to even
        const bool belowBounds = vr == vm && (!acceptBounds || !vmIsTrailingZeros);
        output = vr + (belowBounds || lastRemovedDigit >= 5 ? 1 : 0);
    } else {
        bool roundUp = false;
        for (; vp / 10 > vm / 10; ++removed) {
            roundUp = vr % 10 >= 5;
            vr /= 10;
            vp /= 10;
            vm /= 10;
        }
        output = vr + (vr == vm || roundUp ? 1 : 0);
    }
    return {output, e10 + removed};
}

// Digits and where the decimal point goes: d1 d2 ... dn means
// d1.d2...dn x 10^exponent.
struct DigitText {
    char digits[20];
    int count = 0;
    int exponent = 0;
};

DigitText DigitsOf(const ShortestDecimal& number) {
    DigitText text;
    char reversed[20];
    std::uint64_t rest = number.significand;
    do {
        reversed[text.count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (int i = 0; i < text.count; ++i)
        text.digits[i] = reversed[text.count - 1 - i];
    text.exponent = number.exponent + text.count - 1;
    return text;
}

// Appends to a buffer of its own, of room enough for any double's text.
class TextBuffer {
public:
    void put(char c) { m_text[m_size++] = c; }
    void put(const char* text, std::size_t length) {
        std::memcpy(m_text + m_size, text, length);
        m_size += length;
    }
    void repeat(char c, std::size_t count) {
        std::memset(m_text + m_size, c, count);
        m_size += count;
    }
    const char* data() const { return m_text; }
    std::size_t size() const { return m_size; }

private:
    char m_text[MostWholeDigits + 8];
    std::size_t m_size = 0;
};

// A whole number in fixed notation has all its digits exactly, as printf's
// %.0f writes them: beyond 2^53 not always the shortest digits padded with
// zeros. (Shortest digits that make a whole number come only from a double
// that is one.)
void PutWhole(TextBuffer& out, const BinaryParts& parts) {
    if (parts.power <= 11) { // below 2^64
        std::uint64_t whole =
            parts.power >= 0 ? parts.significand << parts.power : parts.significand >> -parts.power;
        char digits[20];
        char* at = digits + sizeof digits;
        do {
            *--at = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        out.put(at, static_cast<std::size_t>(digits + sizeof digits - at));
        return;
    }
    const DecimalExpansion expansion = ExactDecimal(parts.significand, parts.power);
    out.put(expansion.digits.data(), expansion.digits.size());
}

void PutFixed(TextBuffer& out, const DigitText& text, const BinaryParts& parts) {
    const auto count = static_cast<std::size_t>(text.count);
    if (text.exponent < 0) {
        out.put("0.", 2);
        out.repeat('0', static_cast<std::size_t>(-text.exponent - 1));
        out.put(text.digits, count);
    } else if (text.count <= text.exponent + 1) {
        PutWhole(out, parts);
    } else {
        const auto whole = static_cast<std::size_t>(text.exponent) + 1;
        out.put(text.digits, whole);
        out.put('.');
        out.put(text.digits + whole, count - whole);
    }
}

std::size_t FixedLength(const DigitText& text) {
    if (text.exponent < 0)
        return static_cast<std::size_t>(text.count - text.exponent + 1);
    if (text.count <= text.exponent + 1)
        return static_cast<std::size_t>(text.exponent) + 1;
    return static_cast<std::size_t>(text.count) + 1;
}

void PutScientific(TextBuffer& out, const DigitText& text) {
    out.put(text.digits[0]);
    if (text.count > 1) {
        out.put('.');
        out.put(text.digits + 1, static_cast<std::size_t>(text.count) - 1);
    }
    out.put('e');
    out.put(text.exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(text.exponent);
    if (magnitude >= 100)
        out.put(static_cast<char>('0' + magnitude / 100));
    out.put(static_cast<char>('0' + magnitude / 10 % 10));
    out.put(static_cast<char>('0' + magnitude % 10));
}

std::size_t ScientificLength(const DigitText& text) {
    const std::size_t point = text.count > 1 ? 1 : 0;
    const std::size_t exponent = std::abs(text.exponent) >= 100 ? 5 : 4;
    return static_cast<std::size_t>(text.count) + point + exponent;
}

// The end of the longest decimal number from first, as from_chars reads it.
const char* NumberEnd(const char* first, const char* last) {
    const char* c = first;
    auto digits = [&] {
        const char* start = c;
        while (c != last && *c >= '0' && *c <= '9')
            ++c;
        return c != start;
    };
    const bool whole = digits();
    bool fraction = false;
    if (c != last && *c == '.') {
        ++c;
        fraction = digits();
    }
    if (!whole && !fraction)
        return first;
    if (c != last && (*c == 'e' || *c == 'E')) {
        const char* mantissaEnd = c;
        ++c;
        if (c != last && (*c == '+' || *c == '-'))
            ++c;
        if (!digits())
            c = mantissaEnd;
    }
    return c;
}

bool StartsWithWord(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if ((first[i] | 0x20) != word[i])
            return false;
    return true;
}

} // namespace

std::to_chars_result ShortestToChars(char* first, char* last, double value) {
    TextBuffer out;
    if (std::signbit(value))
        out.put('-');
    if (std::isnan(value)) {
        out.put("nan", 3);
    } else if (std::isinf(value)) {
        out.put("inf", 3);
    } else if (value == 0) {
        out.put('0');
    } else {
        const BinaryParts parts = PartsOf(value);
        const DigitText text = DigitsOf(ShortestOf(parts));
        if (FixedLength(text) <= ScientificLength(text))
            PutFixed(out, text, parts);
        else
            PutScientific(out, text);
    }
    if (static_cast<std::size_t>(last - first) < out.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value) {
    const char* c = first;
    const bool negative = c != last && *c == '-';
    if (negative)
        ++c;
    if (StartsWithWord(c, last, "inf")) {
        c += StartsWithWord(c, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {c, std::errc()};
    }
    if (StartsWithWord(c, last, "nan")) {
        value = negative ? -std::nan("") : std::nan("");
        return {c + 3, std::errc()};
    }
    const char* end = NumberEnd(c, last);
    if (end == c)
        return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    const double read = std::strtod(text.c_str(), nullptr);
    const std::size_t exponent = text.find_first_of("eE");
    const bool nonZero = text.find_first_of("123456789") < exponent;
    if (std::isinf(read) || (read == 0 && nonZero))
        return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

std::to_chars_result ToChars(char* first, char* last, double value) {
#if KORVESSA_HAVE_FLOAT_CHARCONV
    return std::to_chars(first, last, value);
#else
    return ShortestToChars(first, last, value);
#endif
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if KORVESSA_HAVE_FLOAT_CHARCONV
    return std::from_chars(first, last, value);
#else
    return DecimalFromChars(first, last, value);
#endif
}

} // namespace korvessa
