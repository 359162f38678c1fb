// The user's regional settings that the output depends on: the decimal
// separator of the range messages and the report. The program installs the
// desktop's, the batch command the one its options name, tests their own
// (see Seam.h).
#pragma once

#include "core/common/Seam.h"

namespace korvessa {

class RegionalSettings {
public:
    virtual ~RegionalSettings() = default;

    // The decimal separator of the user's regional settings.
    virtual char decimalSeparator() const = 0;

    // Used until another is installed: ".".
    static RegionalSettings& fallback();
};

// Settings with a fixed decimal separator.
class FixedRegionalSettings final : public RegionalSettings {
public:
    explicit FixedRegionalSettings(char decimalSeparator) : m_decimalSeparator(decimalSeparator) {}
    char decimalSeparator() const override { return m_decimalSeparator; }

private:
    char m_decimalSeparator;
};

// The decimal separator of the regional settings in use.
inline char RegionalDecimalSeparator() {
    return Installed<RegionalSettings>::current().decimalSeparator();
}

} // namespace korvessa
