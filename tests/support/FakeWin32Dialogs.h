// The Windows desktop as tests see it, like FakeDialogs.h for the Qt program:
// records every box and beep in order, answers confirmations from a queue
// (No when it is empty), stands in for the regional settings (decimal
// separator "." unless a test sets another; see DialogRecorder.h), and
// answers save dialogs from a queue of its own (cancelled when it is empty),
// recording the name each offered. Installs itself for its lifetime.
#pragma once

#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/SaveDialog.h"
#include "support/DialogRecorder.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class FakeDialogs : public Dialogs, public DialogRecorder, public SaveDialogRunner {
public:
    void warning(HWND, const std::string& text) override { record(Kind::Warning, text); }
    bool confirm(HWND, const std::string& text) override { return recordConfirm(text); }
    void errorReport(HWND, const std::string& text) override { record(Kind::Error, text); }
    void beep() override { record(Kind::Beep, {}); }
    std::optional<std::wstring> run(HWND, const SaveDialog& dialog) override {
        m_offered.push_back(dialog.fileName());
        if (m_files.empty())
            return std::nullopt;
        std::optional<std::wstring> chosen = m_files.front();
        m_files.pop_front();
        return chosen;
    }

    std::deque<std::optional<std::wstring>> m_files;
    std::vector<std::wstring> m_offered;

private:
    korvessa::Installed<Dialogs> m_asDialogs{*this};
    korvessa::Installed<SaveDialogRunner> m_asSaveDialog{*this};
};
