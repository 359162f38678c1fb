// The desktop's modal message boxes and the default beep. The program
// installs a Qt implementation, the tests a recording fake (see Seam.h).
#pragma once

#include "core/common/Result.h"
#include "core/common/Seam.h"

#include <string>

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal warning box with an OK button. "\n" in the text is a line break
    // ("\r" and "\r\n" as well).
    virtual void warning(const std::string& text) = 0;
    // Modal confirmation box with Yes and No; true when Yes was pressed.
    virtual bool confirm(const std::string& text) = 0;
    // The application's error report (OK button), for failed file or printer
    // operations: the platform's description of the failure and a full stop.
    virtual void errorReport(const std::string& text) = 0;
    // The system's default beep.
    virtual void beep() = 0;

    // Used until another is installed: shows nothing and answers No.
    static Dialogs& fallback();
};

// The dialogs in use.
inline Dialogs& dialogs() {
    return korvessa::Installed<Dialogs>::current();
}

// Shows a message that the core returned: the beep first when it asks for
// attention, then its lines in an error report when an operation failed, in
// a warning box otherwise.
void showMessage(const korvessa::Failure& message);
