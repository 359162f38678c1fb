// The names under which the page offers what a run leaves (its results and
// its messages): the input file's own name, so that results always say
// which file they came from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvessa {

// How much of the input's name a saved file's name keeps.
inline constexpr std::size_t SavedNameStemShown = 120;

// The input's name without its extension, then suffix ("cases.csv" and
// "-results.txt" give "cases-results.txt"). Characters no file system takes
// in a name (control characters, / \ : * ? " < > |) become "_"; blanks and
// dots at either end go, and the stem keeps at most SavedNameStemShown
// bytes (never cut inside a UTF-8 sequence). Where nothing is left,
// fallback.
std::string savedFileName(std::string_view inputName, std::string_view suffix,
                          std::string_view fallback);

} // namespace korvessa
