// The chart as drawn, offscreen: a few pixels probed where the model puts
// the marks, on a device of the chart's size and on one twice as large.
#include "desktop-qt/ProfileChart/ProfileChartPainter.h"
#include "support/AnalysisOptionsOf.h"
#include "support/GuiTestMain.h"

#include <QImage>
#include <QTest>

using namespace korvessa;

namespace {

// The four scores in one SD steps at 5%: VC (70) abnormally low; VC and PS
// abnormal deviations from the mean of 92.5.
ProfileChartModel sampleChart() {
    const AnalysisOptions options = analysisOptions(4, 1);
    return buildProfileChart(AnalyseScores({70, 85, 100, 115}, options), options, '.');
}

QImage render(const ProfileChartModel& chart, int scale) {
    QImage image(profileChartSize() * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (!renderProfileChart(image, chart))
        return {};
    return image;
}

QColor pixel(const QImage& image, double x, double y, int scale = 1) {
    return image.pixelColor(qRound(x * scale), qRound(y * scale));
}

bool isDark(const QColor& colour) {
    return qGray(colour.rgb()) < 100;
}

// How many pixels of row y between x from and to are dark.
int darkPixelsInRow(const QImage& image, double y, double from, double to) {
    int count = 0;
    for (int x = qRound(from); x <= qRound(to); ++x)
        count += isDark(image.pixelColor(x, qRound(y)));
    return count;
}

} // namespace

class ProfileChartPainterTest : public QObject {
    Q_OBJECT

private slots:
    void abnormalPointIsDrawnInItsColourAtItsScore() {
        const ProfileChartModel chart = sampleChart();
        const QImage image = render(chart, 1);
        QVERIFY(!image.isNull());
        // 70 lies 90 points below the top of the scale, at 3 pixels a point.
        const ScoreMark& vc = chart.scores[IndexSlot(IndexId::VC)];
        QCOMPARE(vc.y, ChartLayout::PlotTop + 90 * 3);
        QVERIFY(vc.abnormallyLow);
        QCOMPARE(pixel(image, vc.x, vc.y), ChartColours::AbnormalMarker);
        // Nothing of the marker a marker's height above or below.
        for (double offset : {-14.0, 14.0})
            QVERIFY(pixel(image, vc.x, vc.y + offset) != ChartColours::AbnormalMarker);
        // The others in the other colour, each at its own height.
        for (int i : {IndexSlot(IndexId::PR), IndexSlot(IndexId::WM), IndexSlot(IndexId::PS)}) {
            const ScoreMark& mark = chart.scores[i];
            QCOMPARE(mark.y, ChartLayout::PlotTop + (160 - mark.score) * 3);
            QCOMPARE(pixel(image, mark.x, mark.y), ChartColours::NormalMarker);
        }
        QVERIFY(qAbs(qGray(ChartColours::NormalMarker.rgb()) -
                     qGray(ChartColours::AbnormalMarker.rgb())) >= 30);
    }

    void cutOffLineLiesAtTheCutOffScore() {
        const ProfileChartModel chart = sampleChart();
        const QImage image = render(chart, 1);
        // 75.33 lies 84.67 points below the top.
        const double y = ChartLayout::PlotTop + (160 - 75.32719) * 3;
        QVERIFY(qAbs(chart.cutOffY - y) < 1e-9);
        // Along the plot right of VC's marker and labels: a dashed line on
        // the row, nothing a few pixels above or below it.
        const double from = chart.scores[IndexSlot(IndexId::PR)].x - 30;
        const double to = chart.scorePlot.right;
        const int onLine = darkPixelsInRow(image, y, from, to);
        QVERIFY2(onLine > (to - from) / 3, qPrintable(QString::number(onLine)));
        QVERIFY(onLine < (to - from) * 0.9); // dashed, not solid
        for (double offset : {-4.0, 4.0})
            QCOMPARE(darkPixelsInRow(image, y + offset, from, to), 0);
    }

    void differencesAreMarkedLikeTheScores() {
        const ProfileChartModel chart = sampleChart();
        const QImage image = render(chart, 1);
        QCOMPARE(chart.differences.size(), std::size_t(IndexCount));
        for (const DifferenceBar& bar : chart.differences) {
            const QColor expected =
                bar.abnormal ? ChartColours::AbnormalMarker : ChartColours::NormalMarker;
            QCOMPARE(pixel(image, bar.endX, bar.y), expected);
        }
        QVERIFY(chart.differences[IndexSlot(IndexId::VC)].abnormal &&
                chart.differences[IndexSlot(IndexId::PS)].abnormal);
        QVERIFY(!chart.differences[IndexSlot(IndexId::PR)].abnormal &&
                !chart.differences[IndexSlot(IndexId::WM)].abnormal);
        // VC's bar runs left from zero to -22.5, PS's right to 22.5.
        const DifferenceBar& vc = chart.differences[IndexSlot(IndexId::VC)];
        const QColor abnormalFill = pixel(image, (vc.zeroX + vc.endX) / 2, vc.y);
        QCOMPARE(abnormalFill, ChartColours::AbnormalBar);
        QVERIFY(vc.endX < vc.zeroX);
        // In a black-and-white printout an abnormal bar still stands out: its
        // fill is clearly darker than a normal bar's.
        const DifferenceBar& pr = chart.differences[IndexSlot(IndexId::PR)];
        const QColor normalFill = pixel(image, (pr.zeroX + pr.endX) / 2, pr.y);
        QCOMPARE(normalFill, ChartColours::NormalBar);
        QVERIFY2(qGray(normalFill.rgb()) - qGray(abnormalFill.rgb()) >= 40,
                 qPrintable(QStringLiteral("grey %1 and %2")
                                .arg(qGray(normalFill.rgb()))
                                .arg(qGray(abnormalFill.rgb()))));
    }

    // The same drawing on a device twice the size: every mark where it was,
    // twice as far from the corner.
    void largerDeviceScalesTheDrawing() {
        const ProfileChartModel chart = sampleChart();
        const QImage image = render(chart, 2);
        QCOMPARE(image.size(), profileChartSize() * 2);
        QCOMPARE(pixel(image, chart.scores[IndexSlot(IndexId::VC)].x,
                       chart.scores[IndexSlot(IndexId::VC)].y, 2),
                 ChartColours::AbnormalMarker);
        QCOMPARE(pixel(image, chart.scores[IndexSlot(IndexId::WM)].x,
                       chart.scores[IndexSlot(IndexId::WM)].y, 2),
                 ChartColours::NormalMarker);
        QCOMPARE(image.pixelColor(1, 1), ChartColours::Background);
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), ChartColours::Background);
    }
};

KORVESSA_GUI_TEST_MAIN(ProfileChartPainterTest)

#include "ProfileChartPainterTest.moc"
