// What the test mains of the desktop programs (GuiTestMain.cpp for Qt,
// Win32TestMain.cpp for Windows) stand in with until a test installs its
// fakes: a message box, a save dialog or a printer the test did not fake
// stops it at once with a message that names what it forgot, instead of
// waiting for a box nobody closes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void notFaked(const char* what, const std::string& detail) {
    std::fprintf(stderr, "FAIL!  : The test did not fake %s: it would have %s\n", what,
                 detail.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// The dialogs' calls, whatever window they name.
[[noreturn]] inline void warningNotFaked(const std::string& text) {
    notFaked("the dialogs", "shown the warning \"" + text + "\"");
}
[[noreturn]] inline void confirmNotFaked(const std::string& text) {
    notFaked("the dialogs", "asked \"" + text + "\"");
}
[[noreturn]] inline void errorReportNotFaked(const std::string& text) {
    notFaked("the dialogs", "reported the error \"" + text + "\"");
}
[[noreturn]] inline void beepNotFaked() {
    notFaked("the dialogs", "beeped");
}
