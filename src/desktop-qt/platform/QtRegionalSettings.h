// The desktop's regional settings, from the system locale.
#pragma once

#include "core/common/RegionalSettings.h"

class QtRegionalSettings final : public korvessa::RegionalSettings {
public:
    // The system locale's decimal point; "." when that is not a single ASCII
    // character (the report has room for one byte).
    char decimalSeparator() const override;
};
