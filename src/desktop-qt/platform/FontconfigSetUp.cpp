#include "desktop-qt/platform/FontconfigSetUp.h"

#ifdef KORVESSA_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// What the set-up reads of the process's state is kept from changing under
// it while the application object starts:
// - the locale, through which fontconfig reads the numbers in its files: set
//   now from the environment, as the application object sets it (again, to
//   the same) as it starts;
// - the environment, which fontconfig reads (HOME, XDG_CONFIG_HOME,
//   FONTCONFIG_FILE...) while Qt removes the launcher's DESKTOP_STARTUP_ID
//   from it: the entry is moved to the end, so that its removal moves no
//   other entry under a reader.
void settleProcessState() {
    std::setlocale(LC_ALL, "");
    constexpr const char* StartupId = "DESKTOP_STARTUP_ID";
    if (const char* value = std::getenv(StartupId)) {
        const std::string id = value;
        unsetenv(StartupId);
        setenv(StartupId, id.c_str(), 1);
    }
}

} // namespace

FontconfigSetUp::FontconfigSetUp() {
    settleProcessState();
    m_thread = std::thread([] { FcInit(); });
}
#else
FontconfigSetUp::FontconfigSetUp() = default;
#endif

void FontconfigSetUp::finish() {
    if (m_thread.joinable())
        m_thread.join();
}

FontconfigSetUp::~FontconfigSetUp() {
    finish();
}
