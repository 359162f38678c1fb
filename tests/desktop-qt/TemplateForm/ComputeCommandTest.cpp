// The program's whole job through its widgets: the four scores typed into
// the worksheet, Compute pressed, the report read, saved and printed in the
// results window, and the way back to the worksheet.

#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"
#include "support/ResultsTestSupport.h"
#include "support/WorksheetFixture.h"

#include "core/common/ModuleStrings.h"
#include "desktop-qt/TemplateForm/TemplateForm.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/platform/Printing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

using namespace korvessa;

namespace {

// One standard deviation of 15 apart, VC to PS. The golden reports below were made for these four,
// as their names say, so scores and files have to change together.
const QStringList SampleScores = {"70", "85", "100", "115"};
const QString DeviationGolden = "report_70_85_100_115_deviation.txt";
const QString PairwiseNotesGolden = "report_70_85_100_115_pairwise_notes.txt";

// What a second report adds in front of its own lines.
QByteArray separator() {
    // The 103 dashes are counted again in eachComputeShowsTheNewReportFromItsFirstLine. After them
    // come one empty line and then the report, which itself begins with an empty line.
    return "\r\n\r\n\r\n" + QByteArray(103, '-') + "\r\n\r\n";
}

// Replaces the text of a score input as a user does: End, Backspace over
// the old text, then the new characters.
void retype(QLineEdit* input, const QString& text) {
    // Focus gained by Tab selects the whole text of a QLineEdit. The End key drops that selection,
    // so that each Backspace below removes one character.
    input->setFocus(Qt::TabFocusReason);
    QTest::keyClick(input, Qt::Key_End);
    // The length is read once, before the loop, because the text shrinks with every pass.
    for (qsizetype i = input->text().size(); i > 0; --i)
        QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClicks(input, text);
}

} // namespace

// Drives two real windows joined as in the program: the worksheet hides and the results window
// appears on Compute, and Return goes back. Tests type and click through the small helpers, then
// compare the report text byte for byte with golden files and look at the recorded messages and
// the folder. The results window keeps its text between reports, so the order of Compute, Return
// and Clear Results within a test decides what is expected.
class ComputeCommandTest : public QObject {
    Q_OBJECT

private:
    // Owns the session, the message box fake, the folder and the worksheet that the plain pointers
    // below refer to. They are valid from init until cleanup resets this.
    std::unique_ptr<WorksheetFixture> m_sheet;
    std::unique_ptr<FakeSaveDialogs> m_saves;
    std::unique_ptr<TfrmTemplateResults> m_results;
    TfrmTemplate* m_worksheet = nullptr;
    FakeDialogs* m_fake = nullptr;
    QTemporaryDir* m_folder = nullptr;

    QString path(const QString& name) const { return m_folder->filePath(name); }
    // The file that Compute writes the four scores to before it shows the report.
    QString savedWorksheetFile() const { return path(QString::fromStdString(DataFileName)); }

    // Goes in the order of scoreInputs(): VC, PR, WM, PS. Old text is replaced, so it can be
    // called again within a test.
    void typeScores(const QStringList& scores) {
        const auto inputs = m_worksheet->scoreInputs();
        for (int i = 0; i < 4; ++i)
            retype(inputs[i], scores[i]);
    }

    void compute() { QTest::mouseClick(m_worksheet->cmdCompute, Qt::LeftButton); }

    void returnToWorksheet() { QTest::mouseClick(m_results->cmdReturn, Qt::LeftButton); }

    // Compared with golden files that have CR LF line ends, which is why this takes resultsText();
    // the memo's toPlainText() would give bare line feeds.
    QByteArray resultsBytes() const { return m_results->resultsText().toUtf8(); }

    // Queues the answer before the click and reads back the file written. The whole list of
    // answers is replaced, so one left unused does not carry over.
    QByteArray saveOutput(const QString& name) {
        m_saves->m_answers = {path(name)};
        QTest::mouseClick(m_results->cmdSaveOutput, Qt::LeftButton);
        return fileContents(path(name));
    }

    // A failed check in here returns from this helper only. The test is marked as failed, but its
    // next lines still run.
    void verifyResultsShown() {
        QVERIFY(m_results->isVisible());
        QVERIFY(m_worksheet->isHidden());
        QCOMPARE(m_results->windowTitle(),
                 QString("Results viewer: Korvessa.EXE: Analysis of WISC-IV Index Scores"));
    }

    void verifyWorksheetShown() {
        QVERIFY(m_worksheet->isVisible());
        QVERIFY(m_results->isHidden());
    }

private slots:

    // The fixture comes first, since the results window is built on its session. The two windows
    // are then made known to each other, because each has to show the other.
    void init() {
        m_sheet = std::make_unique<WorksheetFixture>();
        m_fake = &m_sheet->m_dialogs;
        m_folder = &m_sheet->m_folder;
        m_saves = std::make_unique<FakeSaveDialogs>();
        m_worksheet = &m_sheet->create();
        m_results = std::make_unique<TfrmTemplateResults>(m_sheet->m_session);
        // Looks up m_results at the time of the call, not now, so it has to stay set for as long
        // as Compute can be pressed.
        m_worksheet->setResultsWindow([this]() -> TfrmTemplateResults& { return *m_results; });
        m_results->setWorksheet(m_worksheet);
        m_worksheet->show();
        // The tests send keys and check the focus, and both need an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_worksheet));
    }

    // Reverse order of init: the results window uses the session and the worksheet, so it goes
    // before the fixture that owns them.
    void cleanup() {
        m_results.reset();
        m_saves.reset();
        m_sheet.reset();
    }

    void computeShowsTheReport() {
        typeScores(SampleScores);
        compute();
        verifyResultsShown();
        QCOMPARE(resultsBytes(), goldenReport(DeviationGolden));
        // The scores are parted by single blanks and followed by five more. The comparison is
        // exact, so the trailing blanks count.
        QCOMPARE(fileContents(savedWorksheetFile()), QByteArray("70 85 100 115     "));
        QVERIFY(m_fake->m_events.empty());
        // QApplication::focusWidget() tells nothing about the results window until that is the
        // active one.
        QVERIFY(QTest::qWaitForWindowActive(m_results.get()));
        QCOMPARE(QApplication::focusWidget(), m_results->cmdReturn);
    }

    void pairwiseReportWithNotes() {
        typeScores(SampleScores);
        // The first button selects the pairwise comparison in place of the deviations from the
        // mean.
        QTest::mouseClick(m_worksheet->RadioGroup3->button(0), Qt::LeftButton);
        m_worksheet->memoComments->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(m_worksheet->memoComments, "Referred by the school.");
        // Splits the notes into two lines, so the golden file also covers how a line break in them
        // is written.
        QTest::keyClick(m_worksheet->memoComments, Qt::Key_Return);
        QTest::keyClicks(m_worksheet->memoComments, "Retest in one year.");
        compute();
        verifyResultsShown();
        QCOMPARE(resultsBytes(), goldenReport(PairwiseNotesGolden));
        QVERIFY(m_fake->m_events.empty());
    }

    // One bad score a row, the others valid. 44.9 lies just below the PR limit of 45, and 151 just
    // above the WM limit of 150. The texts are compared exactly, with their differing line breaks
    // and trailing blanks, and a number is shown with three decimals.
    void rejectedScoreStopsCompute_data() {
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("VC empty") << QStringList({"", "85", "100", "115"}) << 0
                                  << "INPUT ERROR\n\n(  Verbal Comprehension Index score:  )\n\n"
                                     "Data have not been entered in this field.";
        QTest::newRow("PR 44.9") << QStringList({"70", "44.9", "100", "115"}) << 1
                                 << "INPUT ERROR\n(  Perceptual Reasoning Index score:  44.900  )\n"
                                    "The valid range for this WISC-IV Index score is 45 to 155  ";
        QTest::newRow("WM 151") << QStringList({"70", "85", "151", "115"}) << 2
                                << "INPUT ERROR\n(  Working Memory Index score:  151.000  )\n"
                                   "The valid range for this WISC-IV Index score is 50 to 150 ";
    }

    void rejectedScoreStopsCompute() {
        QFETCH(QStringList, scores);
        QFETCH(int, field);
        QFETCH(QString, message);
        typeScores(scores);
        // Stands for the scores of an earlier run, so that a rejected Compute that still wrote the
        // file would be noticed.
        QFile previous(savedWorksheetFile());
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("1 2 3 4     ");
        previous.close();
        // Drops whatever was recorded while typing, so that the one event counted below comes from
        // Compute.
        m_fake->clear();
        compute();
        QCOMPARE(m_fake->m_events.size(), std::size_t(1));
        QCOMPARE(m_fake->texts(FakeDialogs::Kind::Warning),
                 std::vector<std::string>({message.toStdString()}));
        // The focus goes to the field at fault, ready for it to be corrected.
        QCOMPARE(QApplication::focusWidget(), m_worksheet->scoreInputs()[field]);
        verifyWorksheetShown();
        QVERIFY(m_results->memoResults->toPlainText().isEmpty());
        QCOMPARE(fileContents(savedWorksheetFile()), QByteArray("1 2 3 4     "));
        // The earlier file is still the only one in the folder: the rejected run left nothing
        // beside it.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files),
                 QStringList(QString::fromStdString(DataFileName)));
        QVERIFY(m_saves->m_offers.empty());
    }

    void failedSaveOfTheWorksheetStopsCompute() {
        typeScores(SampleScores);
        // A folder where the saved worksheet file should be cannot be
        // replaced by the file.
        QVERIFY(QDir(m_folder->path()).mkdir(QString::fromStdString(DataFileName)));
        compute();
        // Only the number of messages is checked, not the wording.
        QCOMPARE(m_fake->texts(FakeDialogs::Kind::Error).size(), std::size_t(1));
        verifyWorksheetShown();
        QVERIFY(m_results->memoResults->toPlainText().isEmpty());
    }

    void returnThenComputeAppendsWithSeparator() {
        typeScores(SampleScores);
        compute();
        returnToWorksheet();
        verifyWorksheetShown();
        // The worksheet keeps its scores on the way back, so Compute can be pressed again without
        // typing.
        QCOMPARE(m_worksheet->txtInput4->text(), QString("115"));
        compute();
        verifyResultsShown();
        const QByteArray golden = goldenReport(DeviationGolden);
        // Both reports come from the same scores, so the text is the golden file twice with the
        // separator between.
        QCOMPARE(resultsBytes(), golden + separator() + golden);
    }

    // After each Compute the new report is in view from its first line (the
    // empty line above the title), the caret at the text's end, whatever
    // the user did with the view and the caret before.
    void eachComputeShowsTheNewReportFromItsFirstLine() {
        QPlainTextEdit* memo = m_results->memoResults;
        // Finds the text line at the top left corner of the view and checks its neighbours. From
        // the second report on, the dashes lie two lines above it: dashes, empty line, then the
        // report's own empty first line. The first report has nothing above it, so its line is
        // block 0.
        const auto verifyNewReportOnTop = [&](int reports) {
            const QTextBlock top = memo->cursorForPosition(QPoint(1, 1)).block();
            QCOMPARE(top.text(), QString());
            QCOMPARE(top.next().text(), QString::fromLatin1(ApplicationTitle));
            if (reports > 1)
                QCOMPARE(top.previous().previous().text(), QString(103, '-'));
            else
                QCOMPARE(top.blockNumber(), 0);
            QVERIFY(memo->textCursor().atEnd());
            // One title for each report: the new one was added and the earlier ones were kept.
            QCOMPARE(memo->toPlainText().count(QString::fromLatin1(ApplicationTitle)), reports);
        };
        typeScores(SampleScores);
        compute();
        // The view has its real size only once the window is exposed, and which line is on top
        // depends on that.
        QVERIFY(QTest::qWaitForWindowExposed(m_results.get()));
        verifyNewReportOnTop(1);

        // The user scrolls back to the top.
        memo->verticalScrollBar()->setValue(0);
        returnToWorksheet();
        typeScores({"126", "100", "100", "100"});
        compute();
        verifyNewReportOnTop(2);

        // The user types at the start of the text, which puts the view there.
        memo->setFocus();
        memo->moveCursor(QTextCursor::Start);
        // These words end up before the first title. The count of titles is unaffected, so the
        // same check still serves.
        QTest::keyClicks(memo, "Seen in May");
        QCOMPARE(memo->verticalScrollBar()->value(), 0);
        returnToWorksheet();
        compute();
        verifyNewReportOnTop(3);
        QVERIFY(m_fake->m_events.empty());
    }

    void clearResultsThenComputeStartsAfresh() {
        typeScores(SampleScores);
        compute();
        QTest::mouseClick(m_results->cmdClearResults, Qt::LeftButton);
        // Cleared at once, with no message box asking first.
        QVERIFY(m_results->memoResults->toPlainText().isEmpty());
        QVERIFY(m_fake->m_events.empty());
        returnToWorksheet();
        compute();
        // No separator: after clearing, the next report counts as the first.
        QCOMPARE(resultsBytes(), goldenReport(DeviationGolden));
    }

    void typedResultsAreKeptAndTheNextReportStartsOnItsOwnLine() {
        typeScores(SampleScores);
        compute();
        m_results->memoResults->setFocus();
        // The report ends with a line break, so text typed at the very end starts a line of its
        // own.
        m_results->memoResults->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_results->memoResults, "Seen again in May");
        returnToWorksheet();
        compute();
        const QByteArray golden = goldenReport(DeviationGolden);
        // The typed line has no line end, so one is added before the separator. Without it the
        // line would take up the first of the separator's empty lines.
        QCOMPARE(resultsBytes(), golden + "Seen again in May\r\n" + separator() + golden);
    }

    void saveOutputWritesTheReportBytes() {
        typeScores(SampleScores);
        compute();
        returnToWorksheet();
        compute();
        const QByteArray golden = goldenReport(DeviationGolden);
        QCOMPARE(saveOutput("results.txt"), golden + separator() + golden);
        QCOMPARE(m_saves->m_offers.size(), std::size_t(1));
        // The name offered by default, without a folder; the answer of the fake is a full path.
        QCOMPARE(m_saves->m_offers[0].fileName, QString("results.txt"));
        QVERIFY(m_fake->m_events.empty());
        verifyResultsShown();
    }

    void cancelledSaveOutputWritesNothing() {
        typeScores(SampleScores);
        compute();
        const QByteArray before = resultsBytes();
        // No answer has been queued since init, so the dialog counts as cancelled.
        QTest::mouseClick(m_results->cmdSaveOutput, Qt::LeftButton);
        QCOMPARE(m_saves->m_offers.size(), std::size_t(1));
        // The worksheet file comes from Compute, not from the save.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files),
                 QStringList(QString::fromStdString(DataFileName)));
        QCOMPARE(resultsBytes(), before);
        QVERIFY(m_fake->m_events.empty());
    }

    void printAllAndSelectionReachThePrinter() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        typeScores(SampleScores);
        compute();
        const PrintToPdfFile printToPdf(path("all.pdf"));
        m_results->mnuPrint->trigger();
        const QString text = m_results->memoResults->toPlainText();
        // Compared word by word, since spacing and page breaks differ between the memo and the
        // PDF.
        QCOMPARE(printedWords(pdfText(path("all.pdf"))), printedWords(text));
        QVERIFY(pdfFonts(path("all.pdf")).join('\n').contains("LiberationMono"));
        // Liberation Mono characters are 0.6 of the font size wide, so 4.8 points means 8-point
        // type: 8 * 0.6 = 4.8.
        QVERIFY(qAbs(pdfCharacterAdvance(path("all.pdf"), 30) - 4.8) < 0.05);

        const QString from = "Perceptual Reasoning";
        const QString to = "84.13%";
        QTextCursor cursor(m_results->memoResults->document());
        cursor.setPosition(static_cast<int>(text.indexOf(from)));
        // The anchor stays at the start while the position moves behind the percent sign. Offsets
        // in the plain text serve as document positions, because each line break is one character
        // in both.
        cursor.setPosition(static_cast<int>(text.indexOf(to) + to.size()), QTextCursor::KeepAnchor);
        m_results->memoResults->setTextCursor(cursor);
        // Takes over from the first PDF target, which is still in scope.
        const PrintToPdfFile printSelectionToPdf(path("selection.pdf"));
        m_results->mnuPrintSelection->trigger();
        // Three score lines and nothing else: the VC line above the selection and the rest of the
        // report are left out.
        QCOMPARE(printedWords(pdfText(path("selection.pdf"))),
                 QStringList({"Perceptual Reasoning Index : 85 15.87%",
                              "Working Memory Index : 100 50.00%",
                              "Processing Speed Index : 115 84.13%"}));
        QVERIFY(m_fake->m_events.empty());
    }

    void printSelectionWithoutSelectionWarns() {
        typeScores(SampleScores);
        compute();
        const PrintToPdfFile printToPdf(path("nothing.pdf"));
        // A plain click places the caret and leaves nothing selected.
        QTest::mouseClick(m_results->memoResults->viewport(), Qt::LeftButton);
        m_results->mnuPrintSelection->trigger();
        QCOMPARE(m_fake->texts(FakeDialogs::Kind::Warning),
                 std::vector<std::string>({"You have not selected any text."}));
        // The warning comes in place of the print job, so not even an empty PDF may appear.
        QVERIFY(!QFile::exists(path("nothing.pdf")));
        verifyResultsShown();
    }
};

KORVESSA_GUI_TEST_MAIN(ComputeCommandTest)

#include "ComputeCommandTest.moc"
