// The few things the core asks of the desktop: modal message boxes, the
// default beep and the user's decimal separator. The program installs a Qt
// implementation, the batch command a console one, the tests a recording fake.
#pragma once

#include <string>

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal warning box with an OK button. "\r" in the text is a line break.
    virtual void warning(const std::string& text) = 0;
    // Modal confirmation box with Yes and No; true when Yes was pressed.
    virtual bool confirm(const std::string& text) = 0;
    // The application's error report (OK button), for failed file or printer
    // operations: the platform's description of the failure and a full stop.
    virtual void errorReport(const std::string& text) = 0;
    // The system's default beep.
    virtual void beep() = 0;
    // The decimal separator of the user's regional settings.
    virtual char decimalSeparator() const = 0;
};

// The dialogs the core routines use. Until one is installed, a silent default
// answers No and uses "." (nothing is shown).
Dialogs& dialogs();
// Installs the implementation the core should use; nullptr restores the
// silent default. The caller keeps ownership and must outlive its use.
void setDialogs(Dialogs* implementation);
