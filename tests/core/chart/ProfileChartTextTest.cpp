// The chart as a screen reader reads it: every mark with the figures the
// chart shows beside it and its flag, the cut-off line, the shaded band, the
// critical sizes marked on each row and the summary, in the chart's order.
// Beside two whole texts, the text is held against what a sighted reader
// reads off the drawing itself: the primitives, not the model.
#include "core/chart/ProfileChartText.h"

#include "core/analysis/Analysis.h"
#include "core/chart/ProfileChartDrawing.h"
#include "support/AnalysisOptionsOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

using namespace korvessa;

namespace {

TEST(ProfileChartTextTest, namesEveryMarkWithItsFiguresAndFlags) {
    // Criterion 5%, pairwise differences.
    const AnalysisOptions options = analysisOptions(4, 0);
    const ProfileChartModel chart =
        buildProfileChart(AnalyseScores({70, 85, 100, 115}, options), options, '.');
    EXPECT_EQ(profileChartText(chart),
              "Index scores (% of population scoring lower): VC 70, 2.28% (Abnormal at 5%); "
              "PR 85, 15.87%; WM 100, 50.00%; PS 115, 84.13%.\n"
              "5% cut-off score (75.33). Scores 85 to 115 shaded.\n"
              "Pairwise differences (Index points): VC \u2212 PR -15, 25.135% larger, critical "
              "size 25.63; VC \u2212 WM -30, 3.301% larger, critical size 27.58 (Abnormal at "
              "5%); VC \u2212 PS -45, 0.496% larger, critical size 31.39 (Abnormal at 5%); "
              "PR \u2212 WM -15, 30.743% larger, critical size 28.81; PR \u2212 PS -30, 4.335% "
              "larger, critical size 29.10 (Abnormal at 5%); WM \u2212 PS -15, 36.131% larger, "
              "critical size 32.21.\n" +
                  chart.summary + "\n");
}

TEST(ProfileChartTextTest, deviationsWithTheDecimalSeparatorOfTheChart) {
    // Criterion 15.87%, deviations from the mean, a decimal comma.
    const AnalysisOptions options = analysisOptions(1, 1);
    const ProfileChartModel chart =
        buildProfileChart(AnalyseScores({100, 95, 110, 87}, options), options, ',');
    EXPECT_EQ(profileChartText(chart),
              "Index scores (% of population scoring lower): VC 100, 50,00%; PR 95, 36,94%; "
              "WM 110, 74,75%; PS 87, 19,31%.\n"
              "15.87% cut-off score (85,00). Scores 85 to 115 shaded.\n"
              "Deviations from the case's mean (Index points): VC \u2212 mean 2,00, 81,508% "
              "larger, critical size 12,05; PR \u2212 mean -3,00, 71,726% larger, critical size "
              "11,68; WM \u2212 mean 12,00, 20,018% larger, critical size 13,20; PS \u2212 mean "
              "-11,00, 27,957% larger, critical size 14,34.\n" +
                  chart.summary + "\n");
}

// Text widths that only need to be plausible: the reading below goes by
// places, not by sizes.
class PlainMetrics : public ChartTextMetrics {
public:
    double width(const std::string& text, const ChartFont& font) const override {
        return static_cast<double>(text.size()) * font.pixels / 2.0;
    }
    double ascent(const ChartFont& font) const override { return font.pixels * 0.75; }
    double descent(const ChartFont& font) const override { return font.pixels * 0.25; }
    double capHeight(const ChartFont& font) const override { return font.pixels * 0.7; }
};

bool operator==(const ChartRgb& a, const ChartRgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The number at the start of text, written with decimalSeparator.
double numberIn(std::string text, char decimalSeparator) {
    for (char& c : text)
        if (c == decimalSeparator)
            c = '.';
    return std::stod(text);
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The items of a line "title: first; second; ... last." once its title is
// taken off.
std::vector<std::string> itemsAfter(const std::string& line, const std::string& title) {
    EXPECT_EQ(line.substr(0, title.size() + 2), title + ": ");
    EXPECT_EQ(line.back(), '.');
    return split(line.substr(title.size() + 2, line.size() - title.size() - 3), "; ");
}

// What a sighted reader reads off the drawn chart: texts by where they stand
// and markers and lines by their shapes and places, scales read from the
// drawn tick labels.
struct ChartReading {
    std::vector<ChartText> texts;
    std::vector<ChartPrimitive> shapes;

    explicit ChartReading(const std::vector<ChartPrimitive>& primitives) {
        for (const ChartPrimitive& p : primitives) {
            if (const auto* text = std::get_if<ChartText>(&p))
                texts.push_back(*text);
            else
                shapes.push_back(p);
        }
    }

    std::vector<ChartText> textsWhere(double x, double y, ChartAlign align) const {
        std::vector<ChartText> found;
        for (const ChartText& t : texts)
            if ((std::isnan(x) || t.x == x) && (std::isnan(y) || t.y == y) && t.align == align)
                found.push_back(t);
        return found;
    }

    // A marker centred on (x, y) within reach: true when it is the abnormal
    // diamond, false when it is the circle; nothing when there is none.
    std::optional<bool> markerNear(double x, double y, double reachX, double reachY) const {
        for (const ChartPrimitive& p : shapes) {
            if (const auto* circle = std::get_if<ChartCircle>(&p)) {
                if (std::fabs(circle->centre.x - x) <= reachX &&
                    std::fabs(circle->centre.y - y) <= reachY)
                    return false;
            } else if (const auto* diamond = std::get_if<ChartPolygon>(&p)) {
                const ChartPoint centre{diamond->points[0].x, diamond->points[1].y};
                if (std::fabs(centre.x - x) <= reachX && std::fabs(centre.y - y) <= reachY)
                    return true;
            }
        }
        return std::nullopt;
    }

    // The panels' titles, the score panel's first.
    std::string title(std::size_t panel) const {
        std::vector<std::string> titles;
        for (const ChartText& t : textsWhere(NAN, ChartLayout::TitleBaseline, ChartAlign::Left))
            titles.push_back(t.text);
        EXPECT_EQ(titles.size(), 2u);
        return titles.at(panel);
    }

    std::vector<ChartLine> dashedLinesIn(const ChartRect& area) const {
        std::vector<ChartLine> found;
        for (const ChartPrimitive& p : shapes)
            if (const auto* line = std::get_if<ChartLine>(&p))
                if (line->dashed && line->from.x >= area.left && line->to.x <= area.right &&
                    line->from.y >= area.top && line->to.y <= area.bottom)
                    found.push_back(*line);
        return found;
    }

    // The linear scale through the first and the last of ticks, each a value
    // drawn at a position, both ways.
    static double valueAt(double position, const std::vector<std::pair<double, double>>& ticks) {
        const auto& [v0, p0] = ticks.front();
        const auto& [v1, p1] = ticks.back();
        return v0 + (position - p0) * (v1 - v0) / (p1 - p0);
    }
    static double positionOf(double value, const std::vector<std::pair<double, double>>& ticks) {
        const auto& [v0, p0] = ticks.front();
        const auto& [v1, p1] = ticks.back();
        return p0 + (value - v0) * (p1 - p0) / (v1 - v0);
    }
};

struct TextCase {
    std::string name;
    std::array<double, IndexCount> scores;
    int criterion;
    int basis; // 1 deviations from the mean, 0 pairwise
    char decimalSeparator;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileChartTextReadingTest : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override {
        const TextCase& c = GetParam();
        separator = c.decimalSeparator;
        const AnalysisOptions options = analysisOptions(c.criterion, c.basis);
        chart = buildProfileChart(AnalyseScores(c.scores, options), options, separator);
        lines = split(profileChartText(chart), "\n");
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines.back(), "");
    }

    // The value of a score scale position, from the drawn score tick labels.
    double scoreAt(const ChartReading& drawn, double y) const {
        std::vector<std::pair<double, double>> ticks;
        const double capHeight = Metrics.capHeight({ChartFonts::SmallPixels, false});
        for (const ChartText& t :
             drawn.textsWhere(ChartLayout::ScoreTickLabelRight, NAN, ChartAlign::Right))
            ticks.emplace_back(std::stod(t.text), t.y - capHeight / 2);
        EXPECT_GE(ticks.size(), 2u);
        return ChartReading::valueAt(y, ticks);
    }

    // The value of a difference axis position, from its drawn tick labels.
    std::vector<std::pair<double, double>> differenceTicks(const ChartReading& drawn) const {
        std::vector<std::pair<double, double>> ticks;
        for (const ChartText& t :
             drawn.textsWhere(NAN, ChartLayout::AxisLabelBaseline, ChartAlign::Centre))
            if (t.x >= ChartLayout::DifferencePlotLeft)
                ticks.emplace_back(std::stod(t.text), t.x);
        EXPECT_GE(ticks.size(), 2u);
        return ticks;
    }

    PlainMetrics Metrics;
    char separator = '.';
    ProfileChartModel chart;
    std::vector<std::string> lines;
};

// Each Index drawn under the score plot, with the score above its marker and
// the percentage below, flagged when the marker is the diamond.
TEST_P(ProfileChartTextReadingTest, statesEachScoreMarkAsDrawn) {
    const ChartReading drawn(profileChartPrimitives(chart, Metrics));
    std::vector<std::string> read;
    for (const ChartText& index :
         drawn.textsWhere(NAN, ChartLayout::AxisLabelBaseline, ChartAlign::Centre)) {
        if (index.x > ChartLayout::ScorePlotRight)
            continue;
        std::vector<ChartText> column = drawn.textsWhere(index.x, NAN, ChartAlign::Centre);
        ASSERT_EQ(column.size(), 3u) << index.text;
        const ChartText& score = column[0];
        const ChartText& lower = column[1];
        const std::optional<bool> abnormal =
            drawn.markerNear(index.x, (score.y + lower.y) / 2, 0, ChartLayout::BarThickness);
        ASSERT_TRUE(abnormal.has_value()) << index.text;
        read.push_back(index.text + " " + score.text + ", " + lower.text +
                       (*abnormal ? " (" + chart.abnormalLegend + ")" : ""));
    }
    EXPECT_EQ(itemsAfter(lines[0], drawn.title(0)), read);
}

// The dashed line across the score plot, with the criterion's label beside
// it, at the cut-off score the text gives; the shaded band between the
// scores the text gives.
TEST_P(ProfileChartTextReadingTest, statesTheCutOffLineAndTheBandAsDrawn) {
    const ChartReading drawn(profileChartPrimitives(chart, Metrics));
    const std::vector<ChartLine> dashed = drawn.dashedLinesIn(chart.scorePlot);
    ASSERT_EQ(dashed.size(), 1u);
    const std::vector<ChartText> beside =
        drawn.textsWhere(ChartLayout::CutOffLabelLeft, NAN, ChartAlign::Left);
    ASSERT_EQ(beside.size(), 1u);

    const std::string opening = beside[0].text + " cut-off score (";
    ASSERT_EQ(lines[1].substr(0, opening.size()), opening);
    const double cutOff = numberIn(lines[1].substr(opening.size()), separator);
    EXPECT_NEAR(cutOff, scoreAt(drawn, dashed[0].from.y), 0.005 + 1e-9);

    const auto band = std::find_if(drawn.shapes.begin(), drawn.shapes.end(), [&](const auto& p) {
        const auto* fill = std::get_if<ChartFill>(&p);
        return fill && fill->colour == ChartPalette::Band && fill->top >= chart.scorePlot.top &&
               fill->top + fill->height <= chart.scorePlot.bottom;
    });
    ASSERT_NE(band, drawn.shapes.end());
    const ChartFill& fill = std::get<ChartFill>(*band);
    const std::string bandOpening = ". Scores ";
    const std::size_t at = lines[1].find(bandOpening);
    ASSERT_NE(at, std::string::npos) << lines[1];
    const std::vector<std::string> bounds = split(lines[1].substr(at + bandOpening.size()), " to ");
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[1].substr(bounds[1].find(' ')), " shaded.");
    EXPECT_DOUBLE_EQ(std::stod(bounds[0]), scoreAt(drawn, fill.top + fill.height));
    EXPECT_DOUBLE_EQ(std::stod(bounds[1]), scoreAt(drawn, fill.top));
}

// Each row of the difference panel: its label and columns, the flag when its
// marker is the diamond, the marker where the value is, and the critical size
// where the two dashed marks of the row stand either side of zero.
TEST_P(ProfileChartTextReadingTest, statesEachDifferenceRowAsDrawn) {
    const ChartReading drawn(profileChartPrimitives(chart, Metrics));
    const std::vector<std::pair<double, double>> axis = differenceTicks(drawn);
    const std::vector<ChartText> rows =
        drawn.textsWhere(ChartLayout::RowLabelRight, NAN, ChartAlign::Right);
    const std::vector<std::string> items = itemsAfter(lines[2], drawn.title(1));
    ASSERT_EQ(items.size(), rows.size());
    const std::vector<ChartLine> dashed = drawn.dashedLinesIn(chart.differencePlot);
    ASSERT_EQ(dashed.size(), 2 * rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ChartText& label = rows[k];
        SCOPED_TRACE(label.text);
        const auto value =
            drawn.textsWhere(ChartLayout::ValueColumnRight, label.y, ChartAlign::Right);
        const auto larger =
            drawn.textsWhere(ChartLayout::PercentColumnRight, label.y, ChartAlign::Right);
        ASSERT_EQ(value.size(), 1u);
        ASSERT_EQ(larger.size(), 1u);
        std::vector<double> marks;
        for (const ChartLine& line : dashed)
            if (line.from.y < label.y && line.to.y > label.y)
                marks.push_back(ChartReading::valueAt(line.from.x, axis));
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_NEAR(marks[0], -marks[1], 1e-9);

        // The marker stands where the value written beside it is, give or
        // take the rounding of its last digit.
        const double markerX = ChartReading::positionOf(numberIn(value[0].text, separator), axis);
        const std::optional<bool> abnormal =
            drawn.markerNear(markerX, label.y, 2, ChartLayout::CriticalMarkReach);
        ASSERT_TRUE(abnormal.has_value());

        const std::string opening =
            label.text + " " + value[0].text + ", " + larger[0].text + " larger, critical size ";
        const std::string& item = items[k];
        ASSERT_EQ(item.substr(0, opening.size()), opening);
        const std::string rest = item.substr(opening.size());
        EXPECT_NEAR(numberIn(rest, separator), marks[1], 0.005 + 1e-9);
        const std::string flag = rest.substr(std::min(rest.find(' '), rest.size()));
        EXPECT_EQ(flag, *abnormal ? " (" + chart.abnormalLegend + ")" : "");
    }
}

TEST_P(ProfileChartTextReadingTest, endsWithTheSummaryAsDrawn) {
    const ChartReading drawn(profileChartPrimitives(chart, Metrics));
    EXPECT_EQ(lines[3], drawn.texts.back().text);
}

const TextCase Cases[] = {
    {"AbnormalDeviations", {70, 85, 100, 115}, 4, 1, '.'},
    {"AbnormalPairs", {70, 85, 100, 115}, 4, 0, '.'},
    {"NothingAbnormalAtOnePercent", {100, 100, 100, 100}, 6, 1, '.'},
    {"ScoresAtTheEndsOfTheRange", {45, 155, 50, 150}, 0, 0, '.'},
    {"DecimalComma", {100, 95, 110, 87}, 1, 1, ','},
};
INSTANTIATE_TEST_SUITE_P(Cases, ProfileChartTextReadingTest, ::testing::ValuesIn(Cases),
                         [](const auto& row) { return row.param.name; });

} // namespace
