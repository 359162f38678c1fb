// The two strings that identify the program and its saved worksheet file.
#pragma once

namespace korvessa {

inline constexpr const char ApplicationTitle[] = "Korvessa.EXE: Analysis of WISC-IV Index Scores";
inline constexpr const char DataFileName[] = "wisc4_index.txt";

} // namespace korvessa
