// What the desktop programs' fake dialogs share (FakeDialogs.h for the Qt
// program, FakeWin32Dialogs.h for the Windows one), with neither toolkit:
// the boxes and beeps recorded in order, the answers to confirmations from a
// queue (No when it is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

class DialogRecorder {
public:
    enum class Kind { Warning, Confirm, Error, Beep };
    struct Event {
        Kind kind;
        std::string text;
    };

    DialogRecorder() = default;
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // Texts of the boxes of one kind, in order.
    std::vector<std::string> texts(Kind kind) const {
        std::vector<std::string> out;
        for (const Event& e : m_events)
            if (e.kind == kind)
                out.push_back(e.text);
        return out;
    }
    int beeps() const { return static_cast<int>(texts(Kind::Beep).size()); }
    void clear() { m_events.clear(); }

    std::vector<Event> m_events;
    std::deque<bool> m_answers;

protected:
    void record(Kind kind, const std::string& text) { m_events.push_back({kind, text}); }
    // A confirmation recorded, and the next answer.
    bool recordConfirm(const std::string& text) {
        record(Kind::Confirm, text);
        if (m_answers.empty())
            return false;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
};
