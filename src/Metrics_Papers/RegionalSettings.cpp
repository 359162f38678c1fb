/*
 * Supplies one shared settings object built with a full stop, created on the first call.
 */
#include "Metrics_Papers/RegionalSettings.h"

RegionalSettings& RegionalSettings::fallback() {
    static FixedRegionalSettings point('.');
    return point;
}
