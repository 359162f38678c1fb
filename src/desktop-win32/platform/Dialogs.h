// The message boxes of the windows and the beep. Each box is modal to the
// window given (the one on screen). The program uses the system's boxes;
// tests install a recording fake (see Seam.h).
#pragma once

#include "core/common/Result.h"
#include "core/common/Seam.h"

#include <windows.h>

#include <string>

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A warning box with an OK button. A line break in the text ("\r", "\n" or
    // both) breaks the line.
    virtual void warning(HWND owner, const std::string& text) = 0;
    // Yes or No; true for Yes.
    virtual bool confirm(HWND owner, const std::string& text) = 0;
    // The error report (OK button) of a failed file or printer operation.
    virtual void errorReport(HWND owner, const std::string& text) = 0;
    // The system's default beep.
    virtual void beep() = 0;

    // Used until another is installed: the system's message boxes.
    static Dialogs& fallback();
};

inline Dialogs& dialogs() {
    return korvessa::Installed<Dialogs>::current();
}

// A message as the core returns it: the beep when it asks for attention, then
// its lines in an error box when an operation failed, in a warning box
// otherwise.
void showMessage(HWND owner, const korvessa::Failure& message);
void showWarning(HWND owner, const std::string& text);
void showErrorReport(HWND owner, const std::string& text);
bool askYesNo(HWND owner, const std::string& text);
