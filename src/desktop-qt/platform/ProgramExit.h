// The Exit buttons of both windows: ask once, and end the program on Yes.
#pragma once

#include "core/layout/ExitQuestion.h"

// Asks ExitQuestion; on Yes ends the event loop (the program then exits).
void askToExitProgram();
