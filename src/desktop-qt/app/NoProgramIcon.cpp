// A build without the icon's renderings (no rsvg-convert): no icon.
#include "desktop-qt/app/ProgramIcon.h"

QIcon programIcon() {
    return {};
}
