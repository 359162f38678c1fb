// The question of the Exit buttons of both windows, in every desktop face.
#pragma once

namespace korvessa {

inline constexpr const char* ExitQuestion = "Exit from program?";

} // namespace korvessa
