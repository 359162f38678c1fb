// Text between UTF-8 (the program's) and UTF-16 (the Windows API's), for
// every Windows face. Windows builds only.
#pragma once

#include <string>
#include <string_view>

// UTF-8 as UTF-16 and back; a byte that is not UTF-8, or a lone surrogate,
// becomes U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
