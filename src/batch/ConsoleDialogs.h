// The dialogs layer of the batch command: no boxes and no beeps on a
// terminal. Every message the core would show is kept, so that the command
// can report it against the row that caused it. Threads that score rows at
// the same time each get back the messages they caused.
#pragma once

#include "Metrics_Papers/Dialogs.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ConsoleDialogs final : public Dialogs {
public:
    void warning(const std::string& text) override { keep(text); }
    // Nothing on the batch's paths asks; there is nobody to answer Yes.
    bool confirm(const std::string& text) override {
        keep(text);
        return false;
    }
    void errorReport(const std::string& text) override { keep(text); }
    void beep() override {}

    // The messages the calling thread caused since its last call, oldest
    // first; forgets them.
    std::vector<std::string> takeMessages();

private:
    void keep(const std::string& text);

    std::mutex m_mutex;
    // How many messages are kept, so that taking none costs no lock.
    std::atomic<int> m_kept{0};
    std::map<std::thread::id, std::vector<std::string>> m_messages;
};
