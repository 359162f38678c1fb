// The profile chart window: its keyboard, and Save Image writing valid PNG,
// SVG and PDF files whole or not at all. The save dialog and the message
// boxes are fakes.
#include "desktop-qt/ProfileChart/ProfileChartWindow.h"
#include "desktop-qt/ProfileChart/ProfileChartPainter.h"
#include "support/AnalysisOptionsOf.h"
#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"
#include "support/ModalPoller.h"
#include "support/OrdinaryUserFiles.h"
#include "support/ResultsTestSupport.h"

#include "core/chart/ProfileChartText.h"
#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace korvessa;

namespace {

// Builds the chart model straight from four scores, in the order VC, PR, WM, PS, with no worksheet
// involved. With basis 1 each score is compared with the mean of the four, giving IndexCount
// differences; with basis 0 the scores are compared in pairs, giving PairCount.
ProfileChartModel chartOf(const std::array<double, IndexCount>& scores, int basis = 1) {
    const AnalysisOptions options = analysisOptions(4, basis);
    return buildProfileChart(AnalyseScores(scores, options), options, '.');
}

// The filter string as Qt takes it: one entry per format, parted by ";;". A fake answer names a
// single entry, spelled exactly as here.
const QString AllFilters =
    QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)");

} // namespace

// Each test starts with a new window showing the scores 70, 85, 100 and 115, not yet shown on
// screen, and an empty folder of its own. The saving tests queue an answer in FakeSaveDialogs,
// click Save Image, then check three things: what the dialog was offered, which message boxes
// FakeDialogs recorded, and what the folder holds. Fakes are created inside the tests that need
// them, before the click.
class ProfileChartWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProfileChartWindow> m_window;
    // Owns the folder on disk: QTemporaryDir deletes it with its contents when it is reset, so no
    // test sees another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:

    // Qt Test runs this before every test function, and once for each data row of
    // saveImageWritesTheFormatAsked.
    void init() {
        m_window = std::make_unique<ProfileChartWindow>();
        m_window->showChart(chartOf({70, 85, 100, 115}));
        m_dir = std::make_unique<QTemporaryDir>();
    }

    // Runs after a failed test too, so the next one starts from new objects either way.
    void cleanup() {
        m_window.reset();
        m_dir.reset();
    }

    void fixedSizeAndTitle() {
        // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
        QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
        QCOMPARE(m_window->windowTitle(),
                 QString("Profile chart: Korvessa.EXE: Analysis of WISC-IV Index Scores"));
        QCOMPARE(chartViewOf(*m_window)->size(), profileChartSize());
        QCOMPARE(saveImageButtonOf(*m_window)->text(), QString("Save Image..."));
        QCOMPARE(closeButtonOf(*m_window)->text(), QString("Close"));
    }

    void focusStartsOnSaveImageAndTabsToClose() {
        m_window->show();
        // Without an active window QApplication::focusWidget() may be null, and the key clicks
        // below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(QApplication::focusWidget(), saveImageButtonOf(*m_window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), closeButtonOf(*m_window));
        // The second Tab comes round to the first button, which shows that the two buttons are the
        // only tab stops.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), saveImageButtonOf(*m_window));
        // Shown again, the focus starts on Save Image again. (Offscreen, a
        // window shown again is not activated: the window's own focus
        // widget tells.)
        closeButtonOf(*m_window)->setFocus();
        // Focus was just moved to Close, so finding it on Save Image after the next show proves
        // that showing resets it.
        m_window->hide();
        m_window->show();
        QCOMPARE(m_window->focusWidget(), saveImageButtonOf(*m_window));
    }

    void escapeAndCloseCloseTheWindow() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Sent to whichever widget has the focus, here a button, so the key has to reach the
        // window from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(m_window->isHidden());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(saveImageButtonOf(*m_window), Qt::Key_Tab);
        // Space presses the focused button. The Tab before it must have reached Close; on Save
        // Image it would open the save dialog instead.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(m_window->isHidden());
    }

    void showChartReplacesTheChart() {
        // Differs from the chart set in init in both scores and basis, so a part left over from
        // the old chart would show: VC would still read 70, or the differences would number
        // IndexCount.
        m_window->showChart(chartOf({100, 100, 100, 100}, 0));
        QCOMPARE(chartViewOf(*m_window)->chart().scores[IndexSlot(IndexId::VC)].scoreText,
                 std::string("100"));
        QCOMPARE(chartViewOf(*m_window)->chart().differences.size(), std::size_t(PairCount));
    }

    // A screen reader reads the chart in words, following the chart shown:
    // as the window's description, which it reads as the window opens, and
    // as the description of the picture, a named image.
    void theChartIsDescribedInWords() {
        // The interfaces belong to Qt and are not deleted here. Both are fetched once and asked
        // again after the chart changes, so the new text has to come through the same objects.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
        QAccessibleInterface* picture =
            QAccessible::queryAccessibleInterface(chartViewOf(*m_window));
        QVERIFY(window);
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Korvessa profile chart"));
        const QString first = QString::fromStdString(profileChartText(chartOf({70, 85, 100, 115})));
        // 70 is two standard deviations of 15 below the mean of 100, and 2.28% of a normal
        // distribution lies below that point.
        QVERIFY(first.startsWith("Index scores (% of population scoring lower): VC 70, 2.28% "
                                 "(Abnormal at 5%); PR 85"));
        // The 5% point of the same distribution: 100 - 1.645 * 15 = 75.33.
        QVERIFY(first.contains("\n5% cut-off score (75.33). "));
        for (QAccessibleInterface* described : {window, picture})
            QCOMPARE(described->text(QAccessible::Description), first);
        // The expected text is built anew from the same scores and basis, so this checks that both
        // descriptions follow the chart, not how the text is worded.
        m_window->showChart(chartOf({100, 100, 100, 100}, 0));
        const QString second =
            QString::fromStdString(profileChartText(chartOf({100, 100, 100, 100}, 0)));
        for (QAccessibleInterface* described : {window, picture})
            QCOMPARE(described->text(QAccessible::Description), second);
    }

    // By extension, whatever the filter; by the filter where the name's
    // extension is none of the three.
    void saveImageWritesTheFormatAsked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "chart.png"
                             << "PNG image (*.png)"
                             << "png";
        QTest::newRow("svg") << "chart.svg"
                             << "SVG image (*.svg)"
                             << "svg";
        QTest::newRow("pdf") << "chart.pdf"
                             << "PDF document (*.pdf)"
                             << "pdf";
        // Name and filter disagree here: the extension wins, and its case does not matter.
        QTest::newRow("PNG in capitals, PDF filter") << "CHART.PNG"
                                                     << "PDF document (*.pdf)"
                                                     << "png";
        // The filter settles only the format. The name stays "chart.v2" with nothing appended, as
        // the folder listing at the end of the test requires.
        QTest::newRow("other extension, SVG filter") << "chart.v2"
                                                     << "SVG image (*.svg)"
                                                     << "svg";
        QTest::newRow("other extension, PDF filter") << "chart.v2"
                                                     << "PDF document (*.pdf)"
                                                     << "pdf";
    }

    // The click returns only when the save is over, so the file can be read on the next line
    // without waiting. Each format is then opened by a reader of its own, since a right extension
    // alone would say nothing about the contents.
    void saveImageWritesTheFormatAsked() {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, format);
        FakeDialogs fake;
        FakeSaveDialogs saves;
        saves.m_answers = {{path(name), filter}};
        saveImageButtonOf(*m_window)->click();
        // A successful save is silent: neither an error nor a confirmation.
        QVERIFY(fake.m_events.empty());
        const QByteArray bytes = fileContents(path(name));
        if (format == "png") {
            QImageReader reader(path(name));
            QCOMPARE(reader.format(), QByteArray("png"));
            const QImage image = reader.read();
            // The resolution checked next is in dots per metre: 192 / 0.0254 = 7559.06, stored as
            // a whole number.
            QCOMPARE(image.size(), profileChartSize() * 2);
            // 192 dots per inch: twice the pixels, the same size in print.
            QCOMPARE(image.dotsPerMeterX(), 7559);
        } else if (format == "svg") {
            QVERIFY(bytes.startsWith("<?xml"));
            QSvgRenderer svg(path(name));
            QVERIFY(svg.isValid());
            // Unlike the PNG, the SVG keeps the chart's own units; being vectors, it needs no
            // doubling.
            QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), profileChartSize()));
            QVERIFY(bytes.contains("<title>Korvessa profile chart</title>"));
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
            // Trimmed because a line break may follow the end marker.
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
            // Without the PDF tools only the two markers above are checked, and the row still
            // passes.
            if (havePdfTools()) {
                QCOMPARE(pdfPageCount(path(name)), 1);
                // The mean is 92.5, so VC at -22.5 and PS at +22.5 are the two. Finding the words
                // also shows that the PDF holds real text and not just outlines.
                QVERIFY(pdfText(path(name)).contains("Abnormal deviations: 2"));
                const QString info = pdfInfo(path(name));
                QVERIFY2(info.contains(QRegularExpression("Title: +Korvessa profile chart\n")),
                         qPrintable(info));
                QVERIFY2(info.contains(QRegularExpression(
                             QStringLiteral("Creator: +Korvessa %1\n").arg(ApplicationVersion))),
                         qPrintable(info));
                // Points are 1/72 inch. A chart 900 by 500 pixels at 96 to the inch gives 900 * 72
                // / 96 = 675 and 500 * 72 / 96 = 375.
                QVERIFY2(info.contains(QRegularExpression("Page size: +675 x 375 pts")),
                         qPrintable(info));
            }
        }
        // Exactly one file, under the name asked for: no temporary file stays behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList(name));
    }

    // The one run of Qt's own file dialog: the three filters, and a name
    // typed without an extension taking the one of the filter picked.
    void realSaveDialog() {
        FakeDialogs fake;
        // Puts the real dialog in place of a fake, since the dialog itself is under test here.
        const Installed<SaveDialogRunner> useQtDialog(SaveDialogRunner::fallback());
        m_window->show();
        // The offered name has no folder and the typed one has none either, so both are taken
        // relative to the current folder. This makes the file land where the checks look.
        QDir::setCurrent(m_dir->path());
        QStringList filters;
        QString offered;
        QStringList suffixes;
        // Has to be set up before the click below: the click blocks in the modal dialog until this
        // code ends it with Return. A QVERIFY failing in here leaves only the lambda, not the
        // test.
        whenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            // The object names "fileNameEdit" and "fileTypeCombo" are those of Qt's own dialog
            // widgets; a native dialog would have no such children to find.
            offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
            // Read once as the dialog opens and once after the filter changes, expecting png and
            // then svg: the suffix must follow the filter.
            suffixes << dialog->defaultSuffix();
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            QTest::keyClick(types, Qt::Key_Down); // the user picks SVG
            suffixes << dialog->defaultSuffix();
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Replaces the whole offered name, its .png included, so that the extension can only
            // come from the default suffix.
            edit->setText("plain");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        saveImageButtonOf(*m_window)->click();
        QCOMPARE(filters, AllFilters.split(";;"));
        QCOMPARE(offered, QString("profile-chart.png"));
        QCOMPARE(suffixes, QStringList({"png", "svg"}));
        QVERIFY(QSvgRenderer(path("plain.svg")).isValid());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList("plain.svg"));
        QVERIFY(fake.m_events.empty());
    }

    void saveDialogOffersTheLastImageAndFilter() {
        FakeSaveDialogs saves;
        // The second, empty answer is a cancel. It is there so that the second dialog opens and
        // its offer can be recorded.
        saves.m_answers = {{path("a.svg"), "SVG image (*.svg)"}, {}};
        saveImageButtonOf(*m_window)->click();
        saveImageButtonOf(*m_window)->click();
        QCOMPARE(saves.m_offers.size(), std::size_t(2));
        QCOMPARE(saves.m_offers[0].fileName, QString("profile-chart.png"));
        QCOMPARE(saves.m_offers[0].filter, AllFilters);
        QVERIFY(saves.m_offers[0].selectedFilter.isEmpty());
        QVERIFY(saves.m_offers[0].addExtension);
        // The second offer is the full path of the file saved, not just its name, so the dialog
        // opens in the same folder.
        QCOMPARE(saves.m_offers[1].fileName, path("a.svg"));
        QCOMPARE(saves.m_offers[1].selectedFilter, QString("SVG image (*.svg)"));
    }

    void cancelledDialogWritesNothing() {
        FakeDialogs fake;
        FakeSaveDialogs saves;
        saveImageButtonOf(*m_window)->click();
        // One offer shows that the dialog did open; otherwise a button that did nothing would pass
        // as well.
        QCOMPARE(saves.m_offers.size(), std::size_t(1));
        QVERIFY(QDir(m_dir->path()).isEmpty());
        QVERIFY(fake.m_events.empty());
    }

    // A folder the user may not write to: the error report, and the old
    // file as it was, with no temporary file beside it.
    void unwritableFolderKeepsTheOldFile() {
        const LockedFolder locked(m_dir->path(), "chart.png");
        // Checked first, because without the locked folder the save could succeed and the rest
        // would mean nothing.
        QVERIFY(locked.ready());
        const QString old = locked.filePath();
        FakeDialogs fake;
        FakeSaveDialogs saves;
        saves.m_answers = {{old, "PNG image (*.png)"}};
        {
            // The block limits this to the click, so the checks below read the files with the
            // test's usual rights.
            OrdinaryUserFiles ordinaryUser;
            saveImageButtonOf(*m_window)->click();
        }
        QCOMPARE(fake.texts(FakeDialogs::Kind::Error),
                 std::vector<std::string>({"Permission denied."}));
        QCOMPARE(fileContents(old), QByteArray("old"));
        QCOMPARE(QDir(path("locked")).entryList(QDir::Files), QStringList("chart.png"));
    }

    // The system supplies the wording, so only its shape is checked: one message, more than a lone
    // full stop, and ending in one. The missing folder must not be created either.
    void missingFolderShowsTheErrorReport() {
        FakeDialogs fake;
        FakeSaveDialogs saves;
        saves.m_answers = {{path("no-such-folder/chart.svg"), "SVG image (*.svg)"}};
        saveImageButtonOf(*m_window)->click();
        const auto errors = fake.texts(FakeDialogs::Kind::Error);
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY2(errors[0].size() > 1 && errors[0].back() == '.', errors[0].c_str());
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }
};

KORVESSA_GUI_TEST_MAIN(ProfileChartWindowTest)

#include "ProfileChartWindowTest.moc"
