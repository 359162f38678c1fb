// The score fields' parser and range checks on any text: a text is accepted
// exactly when it has a number's form, the value is that number, and every
// rejection shows one message while an acceptance shows none.
#include "FuzzCheck.h"
#include "Metrics_Papers/Dialogs.h"
#include "Metrics_Papers/NumericInput.h"
#include "Metrics_Papers/WorksheetFields.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CountingDialogs final : public Dialogs {
public:
    void warning(const std::string&) override { ++m_messages; }
    bool confirm(const std::string&) override {
        ++m_messages;
        return false;
    }
    void errorReport(const std::string&) override { ++m_messages; }
    void beep() override {}

    int m_messages = 0;
};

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
    CountingDialogs dialogs;
    const Installed<Dialogs> useCounting(dialogs);
    long double reference = 0;
    int digits = 0;
    const bool numberForm = !text.empty() && referenceNumber(text, reference, digits);
    for (const ScoreField& field : ScoreFields) {
        dialogs.m_messages = 0;
        const double value = ParseField(text, field.caption);
        FUZZ_CHECK(InputError == !numberForm);
        if (InputError) {
            FUZZ_CHECK(dialogs.m_messages == 1);
            continue;
        }
        FUZZ_CHECK(dialogs.m_messages == 0);
        // Digit by digit in doubles: within a rounding per digit of the number.
        if (std::fabs(reference) < 1e300L) {
            const long double error = std::fabs(value - reference);
            FUZZ_CHECK(error <= std::fabs(reference) * 1e-15L * (digits + 1) + 1e-300L);
        }
        const bool inRange = field.checkRange(field.caption, value);
        const bool wide = field.checkRange == CheckRangeWide;
        const bool expected = value >= (wide ? 45 : 50) && value <= (wide ? 155 : 150);
        FUZZ_CHECK(inRange == expected);
        FUZZ_CHECK(dialogs.m_messages == (inRange ? 0 : 1));
    }
    return 0;
}
