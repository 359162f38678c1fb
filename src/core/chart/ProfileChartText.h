// The profile chart as text, for a screen reader: everything the chart
// shows, in the words and digits the chart and the report use.
#pragma once

#include "core/chart/ProfileChartModel.h"

#include <string>

namespace korvessa {

// A line for each of the chart's parts, each ending in "\n":
// - the score panel's marks: each Index with its score, the percentage
//   scoring lower and whether it is abnormally low;
// - the score panel's lines: the criterion's cut-off score and the shaded
//   band of average scores;
// - the difference panel's rows: each difference with its value, the
//   percentage obtaining larger, the critical size marked either side of
//   zero and whether it is abnormal;
// - the summary line.
// The scales' grid lines and tick labels only place these and are left out.
std::string profileChartText(const ProfileChartModel& chart);

} // namespace korvessa
