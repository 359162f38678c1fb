// The dialogs layer of the batch command: no boxes and no beeps on a
// terminal. Every message the core would show is kept, so that the command
// can report it against the row that caused it.
#pragma once

#include "Metrics_Papers/Dialogs.h"

#include <string>
#include <vector>

class ConsoleDialogs final : public Dialogs {
public:
    void warning(const std::string& text) override { m_messages.push_back(text); }
    // Nothing on the batch's paths asks; there is nobody to answer Yes.
    bool confirm(const std::string& text) override {
        m_messages.push_back(text);
        return false;
    }
    void errorReport(const std::string& text) override { m_messages.push_back(text); }
    void beep() override {}

    // The messages since the last call, oldest first; forgets them.
    std::vector<std::string> takeMessages();

private:
    std::vector<std::string> m_messages;
};
