// The module the program loads when it first prints or saves an SVG image
// (see PrintSupport.h): qtPrintSupport() under a name with C linkage.
#include "desktop-qt/platform/QtPrintSupport.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT PrintSupport* korvessaPrintSupport() {
    return &qtPrintSupport();
}
