#include "Metrics_Papers/Dialogs.h"

namespace {

class SilentDialogs final : public Dialogs {
public:
    void warning(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
    void errorReport(const std::string&) override {}
    void beep() override {}
    char decimalSeparator() const override { return '.'; }
};

SilentDialogs silentDialogs;
Dialogs* current = &silentDialogs;

} // namespace

Dialogs& dialogs() { return *current; }

void setDialogs(Dialogs* implementation) {
    current = implementation ? implementation : &silentDialogs;
}
