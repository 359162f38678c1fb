// The score fields' parser and range checks on any text: a text is accepted
// exactly when it has a number's form, the value is that number, and every
// rejection comes with a message that names the field.
#include "FuzzCheck.h"
#include "core/input/NumericInput.h"
#include "core/input/WorksheetFields.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

bool namesTheField(const Failure& failure, const char* caption) {
    return failure.lines.size() >= 3 && failure.lines[0] == "INPUT ERROR" &&
           failure.joined("\n").find(std::string("(  ") + caption + "  ") != std::string::npos &&
           failure.meaning == FailureMeaning::InputRejected && !failure.asksForAttention;
}

// The number the text stands for, read independently of the parser: blanks
// are ignored, "-" only as the very first character, one "." at most, digits
// otherwise. False when the text has no such form.
bool referenceNumber(const std::string& text, long double& value, int& digits) {
    std::string plain;
    bool point = false;
    bool negative = false;
    digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        if (c == '-' && i == 0) {
            negative = true;
        } else if (c == '.' && !point) {
            point = true;
            plain += c;
        } else if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
        } else {
            return false;
        }
    }
    value = std::strtold(("0" + plain).c_str(), nullptr);
    if (negative)
        value = -value;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    long double reference = 0;
    int digits = 0;
    const bool numberForm = !text.empty() && referenceNumber(text, reference, digits);
    for (const ScoreField& field : ScoreFields) {
        const Result<double> parsed = ParseField(text, field.caption);
        FUZZ_CHECK(parsed.ok() == numberForm);
        if (!parsed.ok()) {
            FUZZ_CHECK(namesTheField(parsed.failure(), field.caption));
            continue;
        }
        const double value = parsed.value();
        // Digit by digit in doubles: within a rounding per digit of the number.
        if (std::fabs(reference) < 1e300L) {
            const long double error = std::fabs(value - reference);
            FUZZ_CHECK(error <= std::fabs(reference) * 1e-15L * (digits + 1) + 1e-300L);
        }
        const Result<void> inRange = field.checkRange(field.caption, value, '.');
        const bool wide = field.checkRange == CheckRangeWide;
        const bool expected = value >= (wide ? 45 : 50) && value <= (wide ? 155 : 150);
        FUZZ_CHECK(inRange.ok() == expected);
        FUZZ_CHECK(inRange.ok() || namesTheField(inRange.failure(), field.caption));
    }
    return 0;
}
