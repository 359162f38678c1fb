// The profile chart as text, for a screen reader: what the chart shows, in
// the words and digits the chart and the report use.
#pragma once

#include "core/chart/ProfileChartModel.h"

#include <string>

namespace korvessa {

// One line per panel and the summary line: each Index with its score, the
// percentage scoring lower and whether it is abnormally low; each difference
// with its value, the percentage obtaining larger and whether it is
// abnormal. Lines end in "\n".
std::string profileChartText(const ProfileChartModel& chart);

} // namespace korvessa
