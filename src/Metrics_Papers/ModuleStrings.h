// The two strings that identify the program and its saved worksheet file.
// Empty until start-up sets them; never changed afterwards.
#pragma once

#include <string>

extern std::string ApplicationTitle;
extern std::string DataFileName;

inline constexpr const char* ApplicationTitleText =
    "Korvessa.EXE: Analysis of WISC-IV Index Scores";
inline constexpr const char* DataFileNameText = "wisc4_index.txt";

// Sets both strings to their values; start-up (program and batch command)
// calls it once, before anything else uses them.
void SetModuleStrings();
