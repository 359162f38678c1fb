// The program's icon for its windows' title bars and the task switcher: the
// renderings of the icon in dist/, compiled in as pixels. A build made
// without them (no rsvg-convert) has a null icon, and the windows show none.
#pragma once

#include <QIcon>

QIcon programIcon();
