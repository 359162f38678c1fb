// The desktop's regional settings, from the system locale: asked once, at
// start-up, for what the worksheet's session writes.
#pragma once

class QtRegionalSettings {
public:
    // The system locale's decimal point; "." when that is not a single ASCII
    // character (the report has room for one byte).
    char decimalSeparator() const;
};
