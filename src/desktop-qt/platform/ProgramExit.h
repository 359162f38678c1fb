// The Exit buttons of both windows: ask once, and end the program on Yes.
#pragma once

inline constexpr const char* ExitQuestion = "Exit from program?";

// Asks ExitQuestion; on Yes ends the event loop (the program then exits).
void askToExitProgram();
