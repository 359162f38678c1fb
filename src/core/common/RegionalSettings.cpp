/*
 * Builds the point-separator settings on first use; every later call shares that object.
 */
#include "core/common/RegionalSettings.h"

RegionalSettings& RegionalSettings::fallback() {
    static FixedRegionalSettings point('.');
    return point;
}
