// The question of the Exit buttons of both windows, in every desktop face.
#pragma once

inline constexpr const char* ExitQuestion = "Exit from program?";
