// The decimal separator of the user's regional settings in Windows.
#pragma once

#include "core/common/RegionalSettings.h"

class WinRegionalSettings final : public korvessa::RegionalSettings {
public:
    // '.' when the separator is not a single ASCII character.
    char decimalSeparator() const override;
};
