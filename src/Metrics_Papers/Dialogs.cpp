/*
 * Discards messages and declines confirmations through one shared object.
 */
#include "Metrics_Papers/Dialogs.h"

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
    // Built on the first call, so even other files' static initialisers can use it.
    static SilentDialogs silent;
    return silent;
}
