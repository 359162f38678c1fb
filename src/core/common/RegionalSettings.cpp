/*
 * Supplies the default separator from one static object, built on first call.
 */
#include "core/common/RegionalSettings.h"

namespace korvessa {

RegionalSettings& RegionalSettings::fallback() {
    static FixedRegionalSettings point('.');
    return point;
}

} // namespace korvessa
