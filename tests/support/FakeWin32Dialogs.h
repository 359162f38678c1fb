// The Windows desktop as tests see it, like FakeDialogs.h for the Qt program:
// records every box and beep in order, answers confirmations from a queue
// (No when it is empty), stands in for the regional settings (decimal
// separator "." unless a test sets another), and answers save dialogs from
// a queue of its own (cancelled when it is empty), recording the name each
// offered. Installs itself for its lifetime.
#pragma once

#include "core/common/RegionalSettings.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/SaveDialog.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class FakeDialogs : public Dialogs, public korvessa::RegionalSettings, public SaveDialogRunner {
public:
    enum class Kind { Warning, Confirm, Error, Beep };
    struct Event {
        Kind kind;
        std::string text;
    };

    FakeDialogs() = default;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void warning(HWND, const std::string& text) override {
        m_events.push_back({Kind::Warning, text});
    }
    bool confirm(HWND, const std::string& text) override {
        m_events.push_back({Kind::Confirm, text});
        if (m_answers.empty())
            return false;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void errorReport(HWND, const std::string& text) override {
        m_events.push_back({Kind::Error, text});
    }
    void beep() override { m_events.push_back({Kind::Beep, {}}); }
    char decimalSeparator() const override { return m_separator; }
    std::optional<std::wstring> run(HWND, const SaveDialog& dialog) override {
        m_offered.push_back(dialog.fileName());
        if (m_files.empty())
            return std::nullopt;
        std::optional<std::wstring> chosen = m_files.front();
        m_files.pop_front();
        return chosen;
    }

    // Texts of the boxes of one kind, in order.
    std::vector<std::string> texts(Kind kind) const {
        std::vector<std::string> out;
        for (const Event& e : m_events)
            if (e.kind == kind)
                out.push_back(e.text);
        return out;
    }
    int beeps() const { return static_cast<int>(texts(Kind::Beep).size()); }

    std::vector<Event> m_events;
    std::deque<bool> m_answers;
    std::deque<std::optional<std::wstring>> m_files;
    std::vector<std::wstring> m_offered;
    char m_separator = '.';

private:
    korvessa::Installed<Dialogs> m_asDialogs{*this};
    korvessa::Installed<korvessa::RegionalSettings> m_asSettings{*this};
    korvessa::Installed<SaveDialogRunner> m_asSaveDialog{*this};
};
