#include "core/chart/ProfileChartText.h"

namespace korvessa {

namespace {

std::string flagged(const std::string& text, bool abnormal, const std::string& legend) {
    return abnormal ? text + " (" + legend + ")" : text;
}

} // namespace

std::string profileChartText(const ProfileChartModel& chart) {
    std::string text = chart.scoreTitle + ":";
    const char* separator = " ";
    for (const ScoreMark& mark : chart.scores) {
        text += separator + flagged(mark.label + " " + mark.scoreText + ", " + mark.lowerText,
                                    mark.abnormallyLow, chart.abnormalLegend);
        separator = "; ";
    }
    text += ".\n" + chart.differenceTitle + ":";
    separator = " ";
    for (const DifferenceBar& bar : chart.differences) {
        text +=
            separator + flagged(bar.label + " " + bar.valueText + ", " + bar.largerText + " larger",
                                bar.abnormal, chart.abnormalLegend);
        separator = "; ";
    }
    return text + ".\n" + chart.summary + "\n";
}

} // namespace korvessa
