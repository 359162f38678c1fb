// The system's words for an error code (GetLastError()), for every Windows
// face. Windows builds only.
#pragma once

#include <string>

// As one sentence ending in a full stop ("Access is denied.").
std::string systemErrorText(unsigned long error);
