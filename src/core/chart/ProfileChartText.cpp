/*
 * Joins texts the chart model already holds into lines, formatting no numbers itself; listLine
 * strings the items together and flagged adds the legend to the abnormal ones.
 */
#include "core/chart/ProfileChartText.h"

namespace korvessa {

namespace {

std::string flagged(const std::string& text, bool abnormal, const std::string& legend) {
    return abnormal ? text + " (" + legend + ")" : text;
}

// "title: first; second; ... last.\n"
template <typename Item, typename Describe>
std::string listLine(const std::string& title, const Item& items, Describe describe) {
    std::string line = title + ":";
    // Only the first item follows a plain space, so items a and b give "title: a; b." and an empty
    // list still gives a line, "title:.".
    const char* separator = " ";
    for (const auto& item : items) {
        line += separator + describe(item);
        separator = "; ";
    }
    return line + ".\n";
}

} // namespace

std::string profileChartText(const ProfileChartModel& chart) {
    const std::string& abnormal = chart.abnormalLegend;
    std::string text = listLine(chart.scoreTitle, chart.scores, [&](const ScoreMark& mark) {
        return flagged(mark.label + " " + mark.scoreText + ", " + mark.lowerText,
                       mark.abnormallyLow, abnormal);
    });
    text += chart.cutOffText + ". " + chart.bandLegend + " shaded.\n";
    text += listLine(chart.differenceTitle, chart.differences, [&](const DifferenceBar& bar) {
        return flagged(bar.label + " " + bar.valueText + ", " + bar.largerText +
                           " larger, critical size " + bar.criticalText,
                       bar.abnormal, abnormal);
    });
    // The summary gets a newline but no full stop, unlike the lines above, so it must bring its
    // own punctuation.
    return text + chart.summary + "\n";
}

} // namespace korvessa
