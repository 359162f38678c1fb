// The profile chart's drawing primitives, measured with fonts of made-up
// sizes: every text of the model once, in drawing order, each where the
// chart puts it; a label's patch exactly under its text; the marker's shape
// and the weights telling an abnormal mark; the legend's items following
// one another by their texts' widths.
#include "core/chart/ProfileChartDrawing.h"
#include "support/AnalysisOptionsOf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

using namespace korvessa;

namespace {

// Sizes that are exact in binary and differ with the font, so that a text
// measured in the wrong font lands elsewhere.
class FakeMetrics : public ChartTextMetrics {
public:
    // Width counts bytes, not characters, so a non-ASCII sign counts once for each byte of its
    // encoding. Ten bytes at 12 pixels measure 60 plain and 70 bold, which is how a measurement in
    // the wrong weight shows up.
    double width(const std::string& text, const ChartFont& font) const override {
        return static_cast<double>(text.size()) * (font.pixels / 2.0 + (font.bold ? 1 : 0));
    }
    double ascent(const ChartFont& font) const override {
        return font.pixels * 0.75 + (font.bold ? 0.25 : 0);
    }
    double descent(const ChartFont& font) const override { return font.pixels * 0.25; }
    // The bold extra of 0.5 stays exact when the tests halve the height to centre a text, so
    // positions can be compared with EXPECT_EQ rather than within a tolerance.
    double capHeight(const ChartFont& font) const override {
        return font.pixels * 0.625 + (font.bold ? 0.5 : 0);
    }
};

// The same metrics go into the drawing under test and into the expected positions, so both sides
// measure alike.
const FakeMetrics Metrics;
constexpr ChartFont Small{ChartFonts::SmallPixels, false};
constexpr ChartFont Label{ChartFonts::LabelPixels, true};

// The tests write EXPECT_TRUE(a == b) for colours because EXPECT_EQ compares inside GoogleTest's
// own templates, where an operator declared in this unnamed namespace is not found.
bool operator==(const ChartRgb& a, const ChartRgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

struct DrawingCase {
    std::string name;
    // In slot order VC, PR, WM, PS.
    std::array<double, IndexCount> scores;
    int basis; // AnalysisOptions::differenceBasis: 1 deviations from the mean, 0 pairwise
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const DrawingCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds one chart per case and finds primitives by counting from the texts. The tests rest on a
// fixed drawing order: a shape added or moved between two texts shifts the offsets given to
// beforeText, and a new text shifts the first...Text positions.
class ProfileChartDrawingTest : public ::testing::TestWithParam<DrawingCase> {
protected:
    // The order matters: the primitives are made from the model, and textAt indexes the finished
    // primitives. Criterion 4 is the 5% one.
    void SetUp() override {
        const AnalysisOptions options = analysisOptions(4, GetParam().basis);
        chart = buildProfileChart(AnalyseScores(GetParam().scores, options), options, '.');
        primitives = profileChartPrimitives(chart, Metrics);
        for (std::size_t i = 0; i < primitives.size(); ++i)
            if (std::holds_alternative<ChartText>(primitives[i]))
                textAt.push_back(i);
    }

    // Both at() calls and std::get throw on a wrong position or kind, so a miscount fails the test
    // instead of reading out of bounds.
    const ChartText& text(std::size_t n) const {
        return std::get<ChartText>(primitives.at(textAt.at(n)));
    }
    // The primitive drawn just before the n-th text.
    const ChartPrimitive& beforeText(std::size_t n, std::size_t back = 1) const {
        // A step back past the first primitive wraps round to a huge unsigned index, which at()
        // rejects.
        return primitives.at(textAt.at(n) - back);
    }
    // Where the texts of each part begin among the texts, in drawing order.
    std::size_t firstMarkText() const { return 2 + chart.scoreTicks.size(); }
    // Counts the score title, the score ticks and the criterion label, then three texts a score,
    // three headings and the difference ticks. With nine score ticks, four scores and five
    // difference ticks the marks begin at text 2 + 9 = 11 and the bars at 11 + 12 + 3 + 5 = 31.
    std::size_t firstBarText() const {
        return firstMarkText() + 3 * chart.scores.size() + 3 + chart.differenceTicks.size();
    }
    std::size_t firstLegendText() const { return firstBarText() + 3 * chart.differences.size(); }

    ProfileChartModel chart;
    std::vector<ChartPrimitive> primitives;
    // Position in primitives of the n-th text, ascending.
    std::vector<std::size_t> textAt;
};

TEST_P(ProfileChartDrawingTest, DrawsEveryTextOfTheModelOnceInDrawingOrder) {
    // The expected list is put together from the model's own strings, so comparing whole vectors
    // catches a text that is missing, repeated, altered or out of order. The position helpers of
    // the fixture assume this same order.
    std::vector<std::string> expected{chart.scoreTitle};
    for (const ChartTick& tick : chart.scoreTicks)
        expected.push_back(tick.text);
    expected.push_back(chart.criterionLabel);
    for (const ScoreMark& mark : chart.scores)
        expected.insert(expected.end(), {mark.scoreText, mark.lowerText, mark.label});
    expected.insert(expected.end(),
                    {chart.differenceTitle, chart.valueHeading, chart.largerHeading});
    for (const ChartTick& tick : chart.differenceTicks)
        expected.push_back(tick.text);
    for (const DifferenceBar& bar : chart.differences)
        expected.insert(expected.end(), {bar.label, bar.valueText, bar.largerText});
    expected.insert(expected.end(), {chart.normalLegend, chart.abnormalLegend,
                                     chart.criterionLegend, chart.bandLegend, chart.summary});
    std::vector<std::string> drawn;
    for (std::size_t n = 0; n < textAt.size(); ++n)
        drawn.push_back(text(n).text);
    EXPECT_EQ(drawn, expected);
}

// The fill has to come first and be opaque: drawn any later it would cover what came before it.
TEST_P(ProfileChartDrawingTest, BeginsWithTheWholeBackground) {
    const auto* background = std::get_if<ChartFill>(&primitives.front());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->left, 0);
    EXPECT_EQ(background->top, 0);
    EXPECT_EQ(background->width, ChartLayout::Width);
    EXPECT_EQ(background->height, ChartLayout::Height);
    EXPECT_TRUE(background->colour == ChartPalette::Background);
    EXPECT_EQ(background->alpha, 255);
}

TEST_P(ProfileChartDrawingTest, ScoreTicksAreGridLinesWithTheirValuesCentredBeside) {
    for (std::size_t i = 0; i < chart.scoreTicks.size(); ++i) {
        const ChartTick& tick = chart.scoreTicks[i];
        // Text 0 is the score title, so the ticks begin at text 1.
        const ChartText& label = text(1 + i);
        EXPECT_EQ(label.x, ChartLayout::ScoreTickLabelRight);
        EXPECT_EQ(label.align, ChartAlign::Right);
        // A text's y is its baseline, and y grows downwards; half a capital's height below the
        // grid line puts the middle of the figures on the line.
        EXPECT_EQ(label.y, tick.position + Metrics.capHeight(Small) / 2);
        EXPECT_TRUE(label.colour == ChartPalette::QuietText);
        const auto* grid = std::get_if<ChartLine>(&beforeText(1 + i));
        ASSERT_NE(grid, nullptr) << tick.text;
        EXPECT_EQ(grid->from.x, chart.scorePlot.left);
        EXPECT_EQ(grid->to.x, chart.scorePlot.right);
        EXPECT_EQ(grid->from.y, tick.position);
        EXPECT_EQ(grid->to.y, tick.position);
        EXPECT_FALSE(grid->dashed);
    }
}

TEST_P(ProfileChartDrawingTest, EachScoreHasItsMarkerAndPatchedLabelsAboveAndBelow) {
    // The diamond's points lie 1.3 radii from its centre. The same reach holds for the smaller
    // circle, so labels keep one distance from the mark whatever its shape.
    const double reach = ChartLayout::MarkerRadius * 1.3 + ChartLayout::LabelGap;
    for (std::size_t i = 0; i < chart.scores.size(); ++i) {
        SCOPED_TRACE(chart.scores[i].label);
        const ScoreMark& mark = chart.scores[i];
        // Each score is drawn as marker, patch, score text, patch, lower text, then the index
        // label. So the patch is one step before its own text and the marker two steps before text
        // n.
        const std::size_t n = firstMarkText() + 3 * i;
        // The marker comes before the score's patch: a diamond when the score
        // is abnormally low, else a circle, both on the mark.
        const ChartPrimitive& marker = beforeText(n, 2);
        if (mark.abnormallyLow) {
            const auto* diamond = std::get_if<ChartPolygon>(&marker);
            ASSERT_NE(diamond, nullptr);
            // Stops here on a wrong count, because the points are indexed next: point 0 is the top
            // one, point 1 the right one.
            ASSERT_EQ(diamond->points.size(), 4u);
            EXPECT_EQ(diamond->points[0].x, mark.x);
            EXPECT_EQ(diamond->points[0].y, mark.y - ChartLayout::MarkerRadius * 1.3);
            EXPECT_EQ(diamond->points[1].x, mark.x + ChartLayout::MarkerRadius * 1.3);
            EXPECT_EQ(diamond->points[1].y, mark.y);
            EXPECT_TRUE(diamond->fill == ChartPalette::AbnormalMarker);
        } else {
            const auto* circle = std::get_if<ChartCircle>(&marker);
            ASSERT_NE(circle, nullptr);
            EXPECT_EQ(circle->centre.x, mark.x);
            EXPECT_EQ(circle->centre.y, mark.y);
            EXPECT_EQ(circle->radius, ChartLayout::MarkerRadius);
            EXPECT_TRUE(circle->fill == ChartPalette::NormalMarker);
        }
        const ChartFont lower{ChartFonts::SmallPixels, mark.abnormallyLow};
        // The upper text stands with its baseline at the reach. The lower one hangs from it, so
        // its baseline is a capital's height further down, measured in bold when the score is
        // abnormally low.
        const struct {
            const ChartText& text;
            double baseline;
            ChartFont font;
        } labels[] = {{text(n), mark.y - reach, Label},
                      {text(n + 1), mark.y + reach + Metrics.capHeight(lower), lower}};
        for (const auto& label : labels) {
            EXPECT_EQ(label.text.x, mark.x);
            EXPECT_EQ(label.text.y, label.baseline);
            EXPECT_EQ(label.text.align, ChartAlign::Centre);
            EXPECT_EQ(label.text.font.pixels, label.font.pixels);
            EXPECT_EQ(label.text.font.bold, label.font.bold);
        }
        for (std::size_t k = 0; k < 2; ++k) {
            const ChartText& label = labels[k].text;
            const auto* patch = std::get_if<ChartFill>(&beforeText(n + k));
            ASSERT_NE(patch, nullptr);
            // Two pixels of padding on either side: "70" in a bold font of 16 pixels measures 2 x
            // (8 + 1) = 18, so its patch is 22 wide and starts 11 left of the mark.
            const double width = Metrics.width(label.text, label.font);
            EXPECT_EQ(patch->left, mark.x - width / 2 - 2);
            EXPECT_EQ(patch->width, width + 4);
            EXPECT_EQ(patch->top, label.y - Metrics.ascent(label.font));
            EXPECT_EQ(patch->top + patch->height, label.y + Metrics.descent(label.font));
            EXPECT_TRUE(patch->colour == ChartPalette::Background);
            // Not opaque, so what lies under the patch still shows faintly.
            EXPECT_LT(patch->alpha, 255);
        }
        EXPECT_EQ(text(n + 2).x, mark.x);
        EXPECT_EQ(text(n + 2).y, ChartLayout::AxisLabelBaseline);
    }
}

TEST_P(ProfileChartDrawingTest, EachDifferenceIsABarWithItsCriticalMarksAndColumns) {
    for (std::size_t i = 0; i < chart.differences.size(); ++i) {
        const DifferenceBar& bar = chart.differences[i];
        SCOPED_TRACE(bar.label);
        const std::size_t n = firstBarText() + 3 * i;
        // Before the row's label: the bar, the two dashed critical marks,
        // the marker at the bar's end.
        const auto* fill = std::get_if<ChartFill>(&beforeText(n, 4));
        ASSERT_NE(fill, nullptr);
        // A negative difference ends left of zero, so the fill's left edge is the smaller of the
        // two positions; a zero difference gives a fill of no width.
        EXPECT_EQ(fill->left, std::min(bar.zeroX, bar.endX));
        EXPECT_EQ(fill->left + fill->width, std::max(bar.zeroX, bar.endX));
        EXPECT_EQ(fill->top + fill->height / 2, bar.y);
        EXPECT_TRUE(fill->colour ==
                    (bar.abnormal ? ChartPalette::AbnormalBar : ChartPalette::NormalBar));
        const double critical[] = {bar.criticalLowX, bar.criticalHighX};
        for (std::size_t k = 0; k < 2; ++k) {
            // k = 0 is the low mark, three steps before the label, and k = 1 the high mark, two
            // steps before.
            const auto* mark = std::get_if<ChartLine>(&beforeText(n, 3 - k));
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->dashed);
            EXPECT_EQ(mark->from.x, critical[k]);
            EXPECT_EQ(mark->to.x, critical[k]);
            EXPECT_LT(mark->from.y, bar.y);
            EXPECT_GT(mark->to.y, bar.y);
        }
        const ChartPrimitive& marker = beforeText(n);
        EXPECT_EQ(std::holds_alternative<ChartPolygon>(marker), bar.abnormal);
        EXPECT_EQ(std::holds_alternative<ChartCircle>(marker), !bar.abnormal);

        // In the order the row's three texts are drawn: label, value, larger percentage.
        const double columns[] = {ChartLayout::RowLabelRight, ChartLayout::ValueColumnRight,
                                  ChartLayout::PercentColumnRight};
        for (std::size_t k = 0; k < 3; ++k) {
            const ChartText& t = text(n + k);
            EXPECT_EQ(t.x, columns[k]);
            EXPECT_EQ(t.align, ChartAlign::Right);
            // One baseline for the row: the row label's capitals centred on it.
            EXPECT_EQ(t.y, bar.y + Metrics.capHeight(Label) / 2);
            // The figures are bold only for an abnormal difference.
            EXPECT_EQ(t.font.bold, k == 0 || bar.abnormal);
        }
    }
}

TEST_P(ProfileChartDrawingTest, LegendItemsFollowOneAnotherByTheirTextsWidths) {
    // Carries the left edge from item to item. Each sample is 24 wide with 6 before its text, and
    // 22 separate that text from the next sample; a text of ten bytes at 12 pixels moves the edge
    // by 24 + 6 + 60 + 22 = 112.
    double sampleLeft = ChartLayout::Margin;
    // Two primitives precede the text of each of the first two items, one that of the other two.
    // The fifth legend text is the summary, checked after the loop.
    for (std::size_t k = 0; k < 4; ++k) {
        const ChartText& item = text(firstLegendText() + k);
        SCOPED_TRACE(item.text);
        EXPECT_EQ(item.x, sampleLeft + 24 + 6);
        EXPECT_EQ(item.y, ChartLayout::LegendMiddle + Metrics.capHeight(Small) / 2);
        EXPECT_EQ(item.align, ChartAlign::Left);
        // The sample's first primitive starts at the item's left.
        const ChartPrimitive& sample = beforeText(firstLegendText() + k, k < 2 ? 2 : 1);
        if (const auto* fill = std::get_if<ChartFill>(&sample))
            EXPECT_EQ(fill->left, sampleLeft);
        else
            EXPECT_EQ(std::get<ChartLine>(sample).from.x, sampleLeft);
        sampleLeft = item.x + Metrics.width(item.text, Small) + 22;
    }
    const ChartText& summary = text(textAt.size() - 1);
    EXPECT_EQ(summary.x, ChartLayout::Margin);
    EXPECT_EQ(summary.y, ChartLayout::SummaryBaseline);
    // Compares addresses, which proves that the summary is the very last primitive and not merely
    // equal to it.
    EXPECT_EQ(&summary, &std::get<ChartText>(primitives.back()));
}

// The first two mix flagged and unflagged marks: 70, 85, 100, 115 average 92.5 and deviate by
// -22.5, -7.5, 7.5 and 22.5. Equal scores give bars of zero length, and 45 against 155 gives
// differences of 110 either way.
const DrawingCase Cases[] = {
    {"AbnormalDeviations", {70, 85, 100, 115}, 1},
    {"AbnormalPairs", {70, 85, 100, 115}, 0},
    {"NothingAbnormal", {100, 100, 100, 100}, 1},
    {"ScoresAtTheEndsOfTheRange", {45, 155, 45, 155}, 0},
};
// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileChartDrawingTest, ::testing::ValuesIn(Cases),
                         [](const auto& row) { return row.param.name; });

} // namespace
