// The decimal separator of the user's regional settings in Windows: asked
// once, at start-up, for what the worksheet's session writes.
#pragma once

class WinRegionalSettings {
public:
    // '.' when the separator is not a single ASCII character.
    char decimalSeparator() const;
};
