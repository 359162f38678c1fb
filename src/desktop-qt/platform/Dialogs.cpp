/*
 * Supplies the silent dialogs used before others are installed, and turns a failure from the core
 * into an optional beep followed by one message box.
 */
#include "desktop-qt/platform/Dialogs.h"

using namespace korvessa;

namespace {

class SilentDialogs final : public Dialogs {
public:
    void warning(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
    void errorReport(const std::string&) override {}
    void beep() override {}
};

} // namespace

Dialogs& Dialogs::fallback() {
    // Made at the first call and kept until exit, so the returned reference stays valid.
    static SilentDialogs silent;
    return silent;
}

void showMessage(const Failure& message) {
    if (message.asksForAttention)
        dialogs().beep();
    const std::string text = message.joined("\n");
    if (message.meaning == FailureMeaning::OperationFailed)
        dialogs().errorReport(text);
    else
        dialogs().warning(text);
}
