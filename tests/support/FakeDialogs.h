// The desktop as tests see it: records every box and beep in order, answers
// confirmations from a queue (No when the queue is empty), and stands in for
// the regional settings (decimal separator "." unless a test sets another).
// Installs itself for its lifetime.
#pragma once

#include "core/common/RegionalSettings.h"
#include "desktop-qt/platform/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

class FakeDialogs : public Dialogs, public korvessa::RegionalSettings {
public:
    enum class Kind { Warning, Confirm, Error, Beep };
    struct Event {
        Kind kind;
        std::string text;
    };

    FakeDialogs() = default;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void warning(const std::string& text) override { m_events.push_back({Kind::Warning, text}); }
    bool confirm(const std::string& text) override {
        m_events.push_back({Kind::Confirm, text});
        if (m_answers.empty())
            return false;
        bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void errorReport(const std::string& text) override { m_events.push_back({Kind::Error, text}); }
    void beep() override { m_events.push_back({Kind::Beep, {}}); }
    char decimalSeparator() const override { return m_separator; }

    // Texts of the boxes of one kind, in order.
    std::vector<std::string> texts(Kind kind) const {
        std::vector<std::string> out;
        for (const auto& e : m_events)
            if (e.kind == kind)
                out.push_back(e.text);
        return out;
    }
    int beeps() const { return static_cast<int>(texts(Kind::Beep).size()); }
    void clear() { m_events.clear(); }

    std::vector<Event> m_events;
    std::deque<bool> m_answers;
    char m_separator = '.';

private:
    korvessa::Installed<Dialogs> m_asDialogs{*this};
    korvessa::Installed<korvessa::RegionalSettings> m_asSettings{*this};
};
