// The desktop as tests see it: records every box and beep in order, answers
// confirmations from a queue (No when the queue is empty), and stands in for
// the regional settings (decimal separator "." unless a test sets another).
// Installs itself for its lifetime.
#pragma once

#include "Metrics_Papers/Dialogs.h"
#include "Metrics_Papers/RegionalSettings.h"

#include <deque>
#include <string>
#include <vector>

class FakeDialogs : public Dialogs, public RegionalSettings {
public:
    enum class Kind { Warning, Confirm, Error, Beep };
    struct Event {
        Kind kind;
        std::string text;
    };

    FakeDialogs() = default;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void warning(const std::string& text) override { events.push_back({Kind::Warning, text}); }
    bool confirm(const std::string& text) override {
        events.push_back({Kind::Confirm, text});
        if (answers.empty())
            return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void errorReport(const std::string& text) override { events.push_back({Kind::Error, text}); }
    void beep() override { events.push_back({Kind::Beep, {}}); }
    char decimalSeparator() const override { return separator; }

    // Texts of the boxes of one kind, in order.
    std::vector<std::string> texts(Kind kind) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == kind)
                out.push_back(e.text);
        return out;
    }
    int beeps() const { return static_cast<int>(texts(Kind::Beep).size()); }
    void clear() { events.clear(); }

    std::vector<Event> events;
    std::deque<bool> answers;
    char separator = '.';

private:
    Installed<Dialogs> m_asDialogs{*this};
    Installed<RegionalSettings> m_asSettings{*this};
};
