// The dialogs layer on Qt: modal message boxes parented to the active window,
// and the desktop's beep.
#pragma once

#include "desktop-qt/platform/Dialogs.h"

#include <QString>

class QtDialogs final : public Dialogs {
public:
    void warning(const std::string& text) override;
    bool confirm(const std::string& text) override;
    void errorReport(const std::string& text) override;
    void beep() override;
};

// A message text as a box shows it: each carriage return (alone or before a
// line feed) becomes a line break.
QString messageBoxText(const std::string& text);
