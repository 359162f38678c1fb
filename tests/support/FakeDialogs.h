// The desktop as tests see it: records every box and beep in order, answers
// confirmations from a queue (No when the queue is empty), and stands in for
// the regional settings (decimal separator "." unless a test sets another;
// see DialogRecorder.h). Installs itself for its lifetime.
#pragma once

#include "desktop-qt/platform/Dialogs.h"
#include "support/DialogRecorder.h"

#include <string>

class FakeDialogs : public Dialogs, public DialogRecorder {
public:
    void warning(const std::string& text) override { record(Kind::Warning, text); }
    bool confirm(const std::string& text) override { return recordConfirm(text); }
    void errorReport(const std::string& text) override { record(Kind::Error, text); }
    void beep() override { record(Kind::Beep, {}); }

private:
    korvessa::Installed<Dialogs> m_asDialogs{*this};
};
