// The results window on its own: layout, the report hand-over, Save Output,
// printing, Clear Results and Exit. Dialogs and the save dialog are fakes;
// print jobs go to PDF files that poppler reads back.

#include "support/AnalysisOptionsOf.h"
#include "support/ComputeInto.h"
#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"
#include "support/ModalPoller.h"
#include "support/OrdinaryUserFiles.h"
#include "support/ReportText.h"
#include "support/ResultsTestSupport.h"

#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"
#include "core/report/Report.h"
#include "desktop-qt/ProfileChart/ProfileChartWindow.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/platform/Fonts.h"
#include "desktop-qt/platform/Printing.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>

using namespace korvessa;

namespace {

constexpr int ClientTop = 0;

// The mean of these scores is (70 + 85 + 100 + 115) / 4 = 92.5, which the decimal separator test
// looks for. The scores and options must stay the same as in appendSample(), or the expected
// reports no longer describe what the window was given.
AnalysisResult sampleResult() {
    return AnalyseScores({70, 85, 100, 115}, AnalysisOptions{});
}

// Goes through the window and its session as a computed case does, where reportAfter() calls
// ComposeReport() directly. Comparing the two shows what the window itself adds or loses.
void appendSample(TfrmTemplateResults& window, WorksheetSession& session) {
    computeInto(window, session, {70, 85, 100, 115}, AnalysisOptions{});
}

// Returns just the part to be added, not the existing text with it; the existing text decides
// whether a separator comes first. The result has CR LF line ends, so a comparison with
// toPlainText() has to turn them into "\n" first. The '.' is the separator that init() gives the
// session.
QString reportAfter(const QString& existing) {
    return QString::fromStdString(ComposeReport(existing.toStdString(), sampleResult(),
                                                AnalysisOptions{}, {}, "User's Notes:", '.'));
}

// Lines without their trailing blanks, as pdftotext reads them back.
QStringList trimmedLines(QStringList lines) {
    // The list came in by value, so the caller's lines keep their blanks.
    for (QString& line : lines) {
        // A line of nothing but blanks ends up empty, and there the loop stops, because an empty
        // string does not end with a blank. Tabs are left in place.
        while (line.endsWith(' '))
            line.chop(1);
    }
    return lines;
}

// Lines with each run of blanks reduced to one blank.
QStringList squeezedBlanks(QStringList lines) {
    // The pattern needs two blanks or more, so "a   b" becomes "a b" and a single blank is not
    // touched. Being static, it is compiled once for the calls that follow.
    static const QRegularExpression blanks(QStringLiteral("  +"));
    for (QString& line : lines)
        line.replace(blanks, QStringLiteral(" "));
    return lines;
}

// The advance of Liberation Mono at 8 points, in points.
constexpr double PrintPitch = 4.8;

// Selects characters [from, to) of the results text.
void selectRange(QPlainTextEdit* memo, int from, int to) {
    // This cursor is a copy that works on the document; the field's own selection does not change
    // until setTextCursor() hands it back.
    QTextCursor cursor(memo->document());
    // The first call sets both anchor and position, the second moves the position alone, and the
    // characters between them are the selection. With from equal to to nothing is selected, which
    // the empty selection test relies on.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them one by one. A slot whose
// name ends in _data fills the table for the slot of the same name without that ending, which then
// runs once per row and reads its values with QFETCH.
class TemplateResultsTest : public QObject {
    Q_OBJECT

private:
    // The window is built on this session, so the session has to be made before it and released
    // after it.
    std::unique_ptr<WorksheetSession> m_session;
    std::unique_ptr<TfrmTemplateResults> m_window;
    // QTemporaryDir deletes the folder with its contents when it is destroyed, so files written by
    // a test need no clean-up of their own.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Joins the name to the temporary folder without creating or checking anything, so it also
    // serves for targets that are meant to be missing.
    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:

    // Qt Test calls this before a test function, and again for each further data row. The '.'
    // fixes the decimal separator, so the expected reports do not depend on the locale of the
    // machine.
    void init() {
        m_session = std::make_unique<WorksheetSession>('.');
        m_window = std::make_unique<TfrmTemplateResults>(*m_session);
        m_dir = std::make_unique<QTemporaryDir>();
    }

    // Runs after a failed test too. The window goes first because it was built on the session.
    void cleanup() {
        m_window.reset();
        m_session.reset();
        m_dir.reset();
    }

    // Equal minimum and maximum sizes are what stops the user from resizing the window. The client
    // area is 792 by 554, and the menu bar's height comes on top of that.
    void windowIsFixedWithoutTitleBarButtons() {
        // Qt::CustomizeWindowHint switches off the default title bar hints, so that just the ones
        // asked for remain; without it the absent buttons could come back by default.
        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        for (Qt::WindowType absent : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
            QVERIFY(!(flags & absent));
        QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
        QCOMPARE(m_window->centralWidget()->size(), QSize(792, 554));
        QCOMPARE(m_window->width(), 792);
        // The window has not been shown yet, so the menu bar's height is taken from its size hint
        // and not from its geometry.
        QCOMPARE(m_window->height(), 554 + m_window->MainMenu1->sizeHint().height());
        // Building the window must not put it on screen; showing it is left to the caller.
        QVERIFY(m_window->isHidden());
    }

    // The places are relative to the parent widget. memoResults sits in Panel1, so its (8, 8) is
    // (20, 10) in the client area. The buttons lie over Panel2 without being its children: the
    // panel covers y from 482 to 530, the buttons from 488 to 524.
    void controlsHaveTheirGeometry_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Panel1") << "Panel1" << QRect(12, 2, 765, 468);
        QTest::newRow("memoResults") << "memoResults" << QRect(8, 8, 749, 452);
        QTest::newRow("Panel2") << "Panel2" << QRect(12, 482, 765, 49);
        QTest::newRow("cmdSaveOutput") << "cmdSaveOutput" << QRect(28, 488, 161, 37);
        QTest::newRow("cmdClearResults") << "cmdClearResults" << QRect(220, 488, 161, 37);
        QTest::newRow("cmdReturn") << "cmdReturn" << QRect(411, 488, 161, 37);
        QTest::newRow("cmdExit") << "cmdExit" << QRect(603, 488, 161, 37);
    }

    // The rows carry names, because the widgets do not exist yet in a form the table could hold:
    // the window is made anew for a row.
    void controlsHaveTheirGeometry() {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        const std::map<QString, QWidget*> controls = {
            {"Panel1", m_window->Panel1},
            {"memoResults", m_window->memoResults},
            {"Panel2", m_window->Panel2},
            {"cmdSaveOutput", m_window->cmdSaveOutput},
            {"cmdClearResults", m_window->cmdClearResults},
            {"cmdReturn", m_window->cmdReturn},
            {"cmdExit", m_window->cmdExit}};
        // at() throws for a name that is not in the map, so a misspelt row cannot pass unnoticed.
        QWidget* widget = controls.at(control);
        m_window->show();
        QCOMPARE(widget->geometry(), geometry);
        // The geometry alone would not show a wrong parent, since it is measured from whatever
        // parent the widget has.
        const QWidget* expectedParent =
            widget == m_window->memoResults ? m_window->Panel1 : m_window->centralWidget();
        QCOMPARE(widget->parentWidget(), expectedParent);
        // QRect::bottom() is top + height - 1, hence the + 1. A bar at 0 with a height of 22 has
        // its bottom at 21, and the client area then starts at 22.
        QCOMPARE(m_window->centralWidget()->geometry().top(),
                 m_window->MainMenu1->geometry().bottom() + 1 + ClientTop);
    }

    // The action lists are compared whole, which fixes the order of the entries and catches an
    // extra one. The texts are compared exactly, so an added "&" for a shortcut letter would fail
    // as well.
    void captionsAndMenu() {
        QCOMPARE(m_window->cmdSaveOutput->text(), QString("Save Output"));
        QCOMPARE(m_window->cmdClearResults->text(), QString("Clear Results"));
        QCOMPARE(m_window->cmdReturn->text(), QString("Return to Worksheet"));
        QCOMPARE(m_window->cmdExit->text(), QString("Exit"));
        QCOMPARE(
            m_window->MainMenu1->actions(),
            QList<QAction*>({m_window->File1->menuAction(), m_window->mnuChart->menuAction()}));
        QCOMPARE(m_window->File1->title(), QString("Printer options..."));
        QCOMPARE(m_window->File1->actions(),
                 QList<QAction*>(
                     {m_window->mnuPrint, m_window->mnuPrintSelection, m_window->mnuSaveAsPdf}));
        QCOMPARE(m_window->mnuPrint->text(), QString("Print All"));
        QCOMPARE(m_window->mnuPrintSelection->text(), QString("Print Selection"));
        QCOMPARE(m_window->mnuSaveAsPdf->text(), QString("Save as PDF..."));
        QCOMPARE(m_window->mnuChart->title(), QString("Chart"));
        QCOMPARE(m_window->mnuChart->actions(), QList<QAction*>({m_window->mnuProfileChart}));
        QCOMPARE(m_window->mnuProfileChart->text(), QString("Profile chart..."));
    }

    void fonts() {
        // The font asked for and the font in use can differ. font() tells the first, QFontInfo the
        // second, and the checks below need both.
        const QFont memo = m_window->memoResults->font();
        QCOMPARE(memo.pixelSize(), 12);
        QVERIFY(QFontInfo(memo).fixedPitch());
        QVERIFY2(QStringList({"Courier New", "Liberation Mono"}).contains(QFontInfo(memo).family()),
                 qPrintable(QFontInfo(memo).family()));
        // The face asked for is the installed one, found without a search
        // for a missing family's fallbacks.
        QCOMPARE(memo.family(), QFontInfo(memo).family());
        // The text has to leave 16 pixels of the button's width free: on a button 161 wide, a
        // caption may take at most 145.
        for (QPushButton* button : {m_window->cmdSaveOutput, m_window->cmdClearResults,
                                    m_window->cmdReturn, m_window->cmdExit}) {
            QCOMPARE(button->font().pixelSize(), 13);
            QVERIFY(button->font().bold());
            QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::black));
            QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) <=
                    button->width() - 16);
        }
        QCOMPARE(m_window->font().pixelSize(), 11);
        QCOMPARE(m_window->memoResults->palette().color(QPalette::Text), QColor(Qt::black));
    }

    // Wrapping is a matter of display: the text read back still has its 200 characters in one
    // piece, while the layout counts two lines for the single block. Two lines for 200 characters
    // means that the field holds at least 100 of them and fewer than 200.
    void memoIsEditableAndWraps() {
        QPlainTextEdit* memo = m_window->memoResults;
        QVERIFY(!memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(memo->toPlainText().isEmpty());
        m_window->show();
        QTest::keyClicks(memo, QString(200, QLatin1Char('x')));
        QCOMPARE(memo->toPlainText(), QString(200, QLatin1Char('x')));
        QCOMPARE(memo->document()->firstBlock().layout()->lineCount(), 2);
    }

    // Every line of real reports shows on one line of the field, the widest
    // (103 characters: the separator, and the key result line with a
    // two-digit percentage) included. A longer line typed by the user still
    // wraps at the field's width.
    void reportLinesShowOnOneLine() {
        // Four sets of scores, seven criteria and two bases give 4 x 7 x 2 = 56 reports in one
        // text, so that the longest forms of the lines turn up among them.
        FakeDialogs fake;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const std::vector<std::array<double, 4>> cases = {
            {100, 95, 110, 87}, {70, 85, 100, 115}, {126, 100, 100, 100}, {55, 150, 60, 145}};
        for (const auto& scores : cases)
            for (int criterion = 0; criterion < 7; ++criterion)
                for (int basis = 0; basis < 2; ++basis) {
                    const AnalysisOptions options = analysisOptions(criterion, basis);
                    computeInto(*m_window, *m_session, scores, options,
                                {"Seen on a Tuesday; re-test in spring."});
                }
        QPlainTextEdit* memo = m_window->memoResults;
        int widest = 0;
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            memo->document()->documentLayout()->blockBoundingRect(block); // lays the block out
            // QTextBlock::length() counts the block's end as a character, so the text is one
            // shorter.
            widest = std::max(widest, block.length() - 1);
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
        }
        // An exact match and not an upper limit: if the samples no longer produced the widest
        // line, the check above would pass without having tried it.
        QCOMPARE(widest, 103);

        memo->moveCursor(QTextCursor::End);
        // One character more than the widest report line, so the field's width is pinned from both
        // sides: 103 fit on one line and 104 do not.
        QTest::keyClicks(memo, QString(104, QLatin1Char('x')));
        QCOMPARE(memo->document()->lastBlock().layout()->lineCount(), 2);
    }

    // What a screen reader speaks for the results text, read back through
    // Qt's accessibility interface.
    void resultsTextHasAnAccessibleName() {
        // Asks the interface and not the widget's property, so the name is the one that assistive
        // programs are given.
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(m_window->memoResults);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QString("Results"));
        QCOMPARE(accessible->role(), QAccessible::EditableText);
    }

    void selectionStaysVisibleWithoutFocus() {
        // Many styles draw the selection paler once the field loses the focus. Print Selection is
        // used from the menu, when the focus may be elsewhere, so the user must still see what is
        // going to be printed.
        const QPalette palette = m_window->memoResults->palette();
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            QCOMPARE(palette.color(QPalette::Inactive, role),
                     palette.color(QPalette::Active, role));
    }

    // The chain begins and ends with the results text, so the loop also proves that Tab on the
    // last button wraps round to the start.
    void focusStartsOnReturnAndTabsInOrder() {
        m_window->show();
        // Qt has no focus widget until the window is active, so without this wait focusWidget()
        // could be null.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(QApplication::focusWidget(), m_window->cmdReturn);
        const std::vector<QWidget*> chain = {m_window->memoResults,     m_window->cmdSaveOutput,
                                             m_window->cmdClearResults, m_window->cmdReturn,
                                             m_window->cmdExit,         m_window->memoResults};
        m_window->memoResults->setFocus();
        for (std::size_t i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), chain[i]);
        }
        // Tab in the results text has to move the focus on; had the field taken the key as input,
        // a tab character would be in the text.
        QVERIFY(m_window->memoResults->toPlainText().isEmpty());
    }

    // Enter and the keypad's Enter press the button that has the focus, as
    // on the worksheet; in the results text they start a new line.
    void enterPressesTheFocusedButton_data() {
        // Four buttons with two keys each make eight rows. The key travels as an int and is cast
        // back to Qt::Key in the test.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* button : {"cmdSaveOutput", "cmdClearResults", "cmdReturn", "cmdExit"}) {
            QTest::addRow("%s Return", button) << button << int(Qt::Key_Return);
            QTest::addRow("%s Enter", button) << button << int(Qt::Key_Enter);
        }
    }

    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        FakeDialogs fake;
        // No answer is prepared, so the save dialog that Save Output opens counts as cancelled and
        // no file is written.
        FakeSaveDialogs saves;
        const std::map<QString, QPushButton*> buttons = {
            {"cmdSaveOutput", m_window->cmdSaveOutput},
            {"cmdClearResults", m_window->cmdClearResults},
            {"cmdReturn", m_window->cmdReturn},
            {"cmdExit", m_window->cmdExit}};
        // A spy on each of the four buttons, not just the one under test, shows a press that
        // reached the wrong button. QSignalSpy cannot be copied, so the map holds pointers.
        std::map<QString, std::unique_ptr<QSignalSpy>> clicks;
        for (const auto& [name, b] : buttons)
            clicks[name] = std::make_unique<QSignalSpy>(b, &QPushButton::clicked);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The text field comes first, while the spies are already recording: if Enter there also
        // pressed a button, the counts at the end would be off by one.
        m_window->memoResults->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window->memoResults, Qt::Key(key));
        // A single "\n" is two empty lines, that is, one new line and nothing else typed.
        QCOMPARE(m_window->memoResults->toPlainText(), QString("\n"));
        buttons.at(button)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(buttons.at(button), Qt::Key(key));
        for (const auto& [name, spy] : clicks)
            QCOMPARE(spy->count(), name == button ? 1 : 0);
    }

    void titleBarCannotCloseTheWindow() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // A close request from the window manager arrives as a spontaneous
        // close event.
        QCloseEvent fromTitleBar;
        // Qt marks events from the window system as spontaneous, and application code cannot set
        // that mark by itself; this Qt Test helper can. The window refuses the event with the
        // mark, yet close() below, whose event lacks it, succeeds.
        QSpontaneKeyEvent::setSpontaneous(&fromTitleBar);
        qApp->notify(m_window.get(), &fromTitleBar);
        QVERIFY(!fromTitleBar.isAccepted());
        QVERIFY(m_window->isVisible());
        // The program itself may still close it.
        QVERIFY(m_window->close());
    }

    // openbox draws a minimise button whatever the window asks for; the
    // window does not stay minimised, so it never leaves nothing on screen.
    void minimisedWindowComesBack() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Adds the minimised flag to the present state, so other state flags are kept.
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
        // The window may undo the state a little later through the event loop, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(!(m_window->windowState() & Qt::WindowMinimized));
        QVERIFY(m_window->isVisible());
    }

    // Centring belongs to the first show alone. The window is hidden, moved to (10, 20) and shown
    // again, and has to stay there, so a place the user chose survives a trip back to the
    // worksheet.
    void firstShowCentresTheWindow() {
        m_window->show();
        const QPoint centre = m_window->screen()->availableGeometry().center();
        // Halving odd sizes and the frame's width rounds to whole pixels, so two pixels of
        // difference, across and down together, are allowed.
        QVERIFY((m_window->frameGeometry().center() - centre).manhattanLength() <= 2);
        m_window->hide();
        m_window->move(10, 20);
        m_window->show();
        QCOMPARE(m_window->pos(), QPoint(10, 20));
    }

    void reportsAppendWithSeparator() {
        FakeDialogs fake;
        appendSample(*m_window, *m_session);
        const QString first = m_window->memoResults->toPlainText();
        // Composed reports have CR LF line ends and toPlainText() gives "\n", so one side has to
        // be converted. The first report follows an empty text and therefore has no separator.
        QCOMPARE(first, reportAfter(QString()).replace("\r\n", "\n"));
        QVERIFY(first.startsWith("\nKorvessa.EXE: Analysis of WISC-IV Index Scores\n"));
        appendSample(*m_window, *m_session);
        const QString both = m_window->memoResults->toPlainText();
        // reportAfter() is given the first report as the existing text, so its result starts with
        // the separator; the second report must be added without changing a character of the
        // first.
        QCOMPARE(both, first + reportAfter(first).replace("\r\n", "\n"));
        // From the end of the first report on: three line ends, the rule of 103 dashes, three more
        // line ends, then the heading.
        QVERIFY(both.mid(first.size()).startsWith("\n\n\n" + QString(103, '-') + "\n\n\nKorv"));
        QVERIFY(fake.m_events.empty());
    }

    void reportUsesTheSessionsDecimalSeparator() {
        FakeDialogs fake;
        // A session and window of their own replace the ones from init(), which use '.'. The
        // session is declared first, so it is destroyed after the window that was built on it.
        WorksheetSession comma(',');
        TfrmTemplateResults window(comma);
        appendSample(window, comma);
        // The mean 92.5 is written with two decimals, so a comma session must show "92,50".
        QVERIFY(window.memoResults->toPlainText().contains(" Case's Index score mean = 92,50 \n"));
    }

    void typedTextIsKeptAndReportStartsOnItsOwnLine() {
        FakeDialogs fake;
        m_window->show();
        appendSample(*m_window, *m_session);
        const QString report = m_window->memoResults->toPlainText();
        m_window->memoResults->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_window->memoResults, "Checked by R. Olsen");
        appendSample(*m_window, *m_session);
        const QStringList lines = m_window->memoResults->toPlainText().split('\n');
        // The number of line ends in the report is the index of the line after the last of them,
        // which is where the typing lands. For "a\nb\n" the count is 2, and splitting gives "a",
        // "b" and an empty line at index 2.
        const int typed = static_cast<int>(report.count('\n'));
        // The typed line gets its own end, then three empty lines, the rule and one more empty
        // line. Without that end the separator would run on from the user's text.
        QCOMPARE(lines.mid(typed, 6),
                 QStringList({"Checked by R. Olsen", "", "", "", QString(103, '-'), ""}));
        QVERIFY(m_window->memoResults->toPlainText().startsWith(report + "Checked by R. Olsen\n"));
    }

    // A report is one step of the text's own history: undo takes it back
    // and leaves what the user typed before it, which a further undo removes.
    void reportIsOneUndoStepAfterTheTypedText() {
        FakeDialogs fake;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->memoResults->setFocus();
        // Qt joins characters typed in a row into one undo step, which is why a single undo below
        // removes the whole word.
        QTest::keyClicks(m_window->memoResults, "typed");
        appendSample(*m_window, *m_session);
        QVERIFY(m_window->memoResults->toPlainText().startsWith("typed\n\n"));
        // The report was inserted with its separator and the end of the typed line; this one undo
        // has to take back the lot.
        m_window->memoResults->undo();
        QCOMPARE(m_window->memoResults->toPlainText(), QString("typed"));
        m_window->memoResults->undo();
        QCOMPARE(m_window->memoResults->toPlainText(), QString());
        // The steps come back in the order they were made: the first redo brings the typed word,
        // the second the report.
        m_window->memoResults->redo();
        m_window->memoResults->redo();
        QVERIFY(m_window->memoResults->toPlainText().startsWith("typed\n\n"));
    }

    // It is text of any kind that calls for the separator, not an earlier report: one typed letter
    // is enough. The first "\n" ends the line of the "x", and the other three are the empty lines
    // before the rule.
    void typedTextAloneGetsTheSeparator() {
        m_window->show();
        QTest::keyClicks(m_window->memoResults, "x");
        appendSample(*m_window, *m_session);
        QVERIFY(m_window->memoResults->toPlainText().startsWith("x\n\n\n\n" + QString(103, '-')));
    }

    // The window reads only the end of its text to append a report; what it
    // appends is what the whole text would call for.
    void appendedReportFollowsTheTextsEnd_data() {
        // The rows vary how the text ends, since that decides what has to go before the report.
        // U+2028 is the line separator Qt stores for Shift+Enter; it breaks the line without
        // starting a new block.
        QTest::addColumn<QString>("existing");
        QTest::newRow("empty") << QString();
        QTest::newRow("a line without its end") << "typed";
        QTest::newRow("a line and its end") << "typed\n";
        QTest::newRow("an empty line") << "\n";
        QTest::newRow("empty lines after text") << "typed\n\n\n";
        QTest::newRow("Shift+Enter last") << "typed\u2028";
        QTest::newRow("Shift+Enter inside") << "a\u2028b";
        QTest::newRow("a blank last") << "typed ";
    }

    void appendedReportFollowsTheTextsEnd() {
        QFETCH(QString, existing);
        FakeDialogs fake;
        m_window->memoResults->setPlainText(existing);
        // The text is read back and not taken from the row, because resultsText() gives line
        // breaks as CR LF while the row has "\n" or U+2028. The expected report has to follow the
        // text in that form, and so this comparison needs no conversion.
        const QString before = m_window->resultsText();
        appendSample(*m_window, *m_session);
        QCOMPARE(m_window->resultsText(), before + reportAfter(before));
    }

    // Two reports go in first, so a separator has been in use. The next report must match the very
    // first one, which shows that the window goes by the text it holds now and not by a count of
    // earlier reports.
    void clearResultsEmptiesAndDropsTheSeparator() {
        FakeDialogs fake;
        appendSample(*m_window, *m_session);
        appendSample(*m_window, *m_session);
        QTest::mouseClick(m_window->cmdClearResults, Qt::LeftButton);
        QVERIFY(m_window->memoResults->toPlainText().isEmpty());
        appendSample(*m_window, *m_session);
        QCOMPARE(m_window->memoResults->toPlainText(),
                 reportAfter(QString()).replace("\r\n", "\n"));
        QVERIFY(fake.m_events.empty());
    }

    // What the user typed is saved character for character in UTF-8; only
    // line breaks become CR LF, including the one Shift+Enter makes inside
    // a line.
    void saveOutputWritesTheExactBytes_data() {
        // The typed text is stated twice, as characters and as the bytes wanted in the file. The
        // bytes are written by hand, so a wrong encoding cannot cancel itself out.
        QTest::addColumn<int>("reports");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("typedBytes");
        QTest::newRow("empty text") << 0 << QString() << QByteArray();
        QTest::newRow("one report") << 1 << QString() << QByteArray();
        QTest::newRow("three reports") << 3 << QString() << QByteArray();
        // Blanks at the end, a tab and two letters outside ASCII in one string: U+00EB becomes C3
        // AB and U+00EF becomes C3 AF, and the blanks must not be trimmed.
        QTest::newRow("report and typed text")
            << 1 << QString("Zoë \t naïve  ") << QByteArray("Zo\xC3\xAB \t na\xC3\xAFve  ");
        QTest::newRow("typed text only") << 0 << QString("a\nb ") << QByteArray("a\r\nb ");
        // QPlainTextEdit::toPlainText() turns U+00A0 into an ordinary blank, so the bytes C2 A0
        // come out only if the text is taken another way. The literal is cut before the "b"
        // because that is a hex digit and would be read as part of the escape.
        QTest::newRow("no-break space") << 0 << QString("a\u00A0b")
                                        << QByteArray("a\xC2\xA0"
                                                      "b");
        QTest::newRow("Shift+Enter line break") << 1 << QString("a\u2028b") << QByteArray("a\r\nb");
    }

    void saveOutputWritesTheExactBytes() {
        QFETCH(int, reports);
        QFETCH(QString, typed);
        QFETCH(QByteArray, typedBytes);
        FakeDialogs fake;
        FakeSaveDialogs saves;
        QByteArray expected;
        for (int i = 0; i < reports; ++i) {
            // The expected bytes grow along with the window's text: a report is composed after the
            // ones before it, so the first has no separator and the later ones do.
            expected += reportAfter(QString::fromUtf8(expected)).toUtf8();
            appendSample(*m_window, *m_session);
        }
        // Typed text goes to the very end, to match the bytes being added last to the expected
        // ones.
        m_window->memoResults->moveCursor(QTextCursor::End);
        m_window->memoResults->insertPlainText(typed);
        expected += typedBytes;
        saves.m_answers = {path("out.txt")};
        QTest::mouseClick(m_window->cmdSaveOutput, Qt::LeftButton);
        QCOMPARE(fileContents(path("out.txt")), expected);
        QCOMPARE(QFileInfo(path("out.txt")).size(), qint64(expected.size()));
        QVERIFY(fake.m_events.empty());
    }

    // The other comparisons take their expected text from ComposeReport(), so a change in its
    // wording would pass them. This one compares with a stored file. It also rules out a UTF-8
    // byte order mark, EF BB BF, at the start.
    void savedReportMatchesGolden() {
        FakeSaveDialogs saves;
        appendSample(*m_window, *m_session);
        saves.m_answers = {path("golden.txt")};
        m_window->cmdSaveOutput->click();
        const QByteArray bytes = fileContents(path("golden.txt"));
        QCOMPARE(bytes, goldenReport("report_70_85_100_115_deviation.txt"));
        QVERIFY(bytes.endsWith("=3.22%\r\n"));
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    }

    void saveDialogOffersResultsTxtThenTheLastFile() {
        FakeSaveDialogs saves;
        // The answers are used up in order. The first save takes first.txt, the second is
        // cancelled, the third takes second, and the fourth finds no answer and counts as
        // cancelled.
        saves.m_answers = {path("first.txt"), QString(), path("second")};
        for (int i = 0; i < 4; ++i)
            m_window->cmdSaveOutput->click();
        QCOMPARE(saves.m_offers.size(), std::size_t(4));
        const QStringList offered = {saves.m_offers[0].fileName, saves.m_offers[1].fileName,
                                     saves.m_offers[2].fileName, saves.m_offers[3].fileName};
        // A cancelled dialog leaves the remembered file as it was, so first.txt is offered twice
        // in a row.
        QCOMPARE(offered, QStringList({"results.txt", path("first.txt"), path("first.txt"),
                                       path("second")}));
        for (const auto& offer : saves.m_offers)
            QCOMPARE(offer.filter, QString("*.txt"));
        QVERIFY(QFile::exists(path("second")));
        // The name was given without an extension and must be used as it stands.
        QVERIFY(!QFile::exists(path("second.txt")));
    }

    void cancelledSaveWritesNothing() {
        FakeDialogs fake;
        FakeSaveDialogs saves;
        appendSample(*m_window, *m_session);
        const QString before = m_window->memoResults->toPlainText();
        m_window->cmdSaveOutput->click();
        // One offer proves that the dialog was really opened; an empty folder alone would also
        // result from a button that does nothing.
        QCOMPARE(saves.m_offers.size(), std::size_t(1));
        QVERIFY(QDir(m_dir->path()).isEmpty());
        QCOMPARE(m_window->memoResults->toPlainText(), before);
        QVERIFY(fake.m_events.empty());
    }

    // The error report gives the system's reason, worded as the desktop's
    // own messages: a capital letter first, one full stop last.
    void unwritableFileShowsTheErrorReport_data() {
        // The targets lie in the temporary folder. "folder" is created by the test and
        // "no-such-folder" is not, so one row fails on a missing path and the other on a path that
        // cannot be opened as a file.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing folder") << "no-such-folder/out.txt"
                                        << "No such file or directory.";
        QTest::newRow("a folder") << "folder"
                                  << "Is a directory.";
    }

    void unwritableFileShowsTheErrorReport() {
        QFETCH(QString, target);
        QFETCH(QString, error);
        QDir(m_dir->path()).mkdir("folder");
        FakeDialogs fake;
        FakeSaveDialogs saves;
        appendSample(*m_window, *m_session);
        const QString before = m_window->memoResults->toPlainText();
        saves.m_answers = {path(target)};
        m_window->cmdSaveOutput->click();
        const auto errors = fake.texts(FakeDialogs::Kind::Error);
        // The whole list is compared, so a second error report for the same failure would not
        // pass.
        QCOMPARE(errors, std::vector<std::string>({error.toStdString()}));
        // The failed save must leave nothing behind: the target is still the folder it was, or
        // there is no such file.
        QVERIFY(QFileInfo(path(target)).isDir() || !QFile::exists(path(target)));
        QCOMPARE(m_window->memoResults->toPlainText(), before);
    }

    // The one run of Qt's own file dialog: its settings, a name without an
    // extension used as typed, and the question before overwriting.
    void realSaveDialog() {
        FakeDialogs fake;
        // For the length of this test the real dialog is used in place of the fake one.
        const Installed<SaveDialogRunner> useQtDialog(SaveDialogRunner::fallback());
        m_window->show();
        m_window->memoResults->setPlainText("abc");
        // The dialog starts with a bare "results.txt", and "plain" is typed without a folder.
        // Making the temporary folder the current one sends both there.
        QDir::setCurrent(m_dir->path());
        QFileDialog* seen = nullptr;
        QString offered;
        // Must be set up before the click: the dialog runs its own event loop inside click(), so
        // no later line of the test runs until the dialog has closed.
        whenModalAppears([&](QWidget* modal) {
            seen = qobject_cast<QFileDialog*>(modal);
            QVERIFY(seen);
            offered = seen->findChild<QLineEdit*>("fileNameEdit")->text();
            QCOMPARE(seen->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(seen->nameFilters(), QStringList("*.txt"));
            QVERIFY(seen->defaultSuffix().isEmpty());
            // With this option unset the file dialog itself asks before overwriting, which the
            // second half of the test depends on.
            QVERIFY(!seen->testOption(QFileDialog::DontConfirmOverwrite));
            QVERIFY(seen->isSizeGripEnabled());
            auto* edit = seen->findChild<QLineEdit*>("fileNameEdit");
            edit->setText("plain");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        m_window->cmdSaveOutput->click();
        // Shows that the callback ran, for otherwise its checks would have been skipped silently.
        // The pointer is just tested here and not followed, as the dialog has been closed.
        QVERIFY(seen);
        QCOMPARE(offered, QString("results.txt"));
        QCOMPARE(fileContents(path("plain")), QByteArray("abc"));

        // Again: the last file is offered; it exists, and No to the question
        // leaves it alone.
        m_window->memoResults->setPlainText("changed");
        QString question;
        whenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            // The question is a second modal window, opened from within the key click below, so
            // its callback too has to be waiting beforehand.
            whenModalAppears([&, dialog](QWidget* box) {
                auto* message = qobject_cast<QMessageBox*>(box);
                question = message->text();
                message->button(QMessageBox::No)->click();
                // After No the file dialog stays open, and the outer click() would not return. Its
                // rejection is queued, so it runs once the message box has finished closing; with
                // the dialog as context, it is dropped if the dialog is already gone.
                QTimer::singleShot(0, dialog, &QDialog::reject);
            });
            QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
        });
        m_window->cmdSaveOutput->click();
        // The dialog's edit field shows the bare file name, since the folder is shown elsewhere in
        // the dialog.
        QCOMPARE(offered, QString("plain"));
        QVERIFY2(question.contains("plain"), qPrintable(question));
        // The window's text is "changed" by now, so the old "abc" proves that nothing was written
        // over the file.
        QCOMPARE(fileContents(path("plain")), QByteArray("abc"));
        QVERIFY(fake.m_events.empty());
    }

    void printAllSendsTheWholeText() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        FakeDialogs fake;
        appendSample(*m_window, *m_session);
        const QString text = m_window->memoResults->toPlainText();
        // Redirects printing for as long as it is in scope, so it has to be made before the
        // trigger and live past it.
        const PrintToPdfFile printToPdf(path("all.pdf"));
        m_window->mnuPrint->trigger();
        QVERIFY(fake.m_events.empty());
        // Both sides go through the same reduction, so differences in spacing between the page and
        // the field do not count, while a lost or repeated word does.
        QCOMPARE(printedWords(pdfText(path("all.pdf"))), printedWords(text));
        QCOMPARE(m_window->memoResults->toPlainText(), text);
    }

    void printUsesCourierNewAtEightPoints() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        m_window->memoResults->setPlainText(QString(60, 'W') + "\n" + QString(40, 'i'));
        const PrintToPdfFile printToPdf(path("font.pdf"));
        m_window->mnuPrint->trigger();
        const QStringList fonts = pdfFonts(path("font.pdf"));
        // A second font in the file would mean that some letters were drawn in another face or
        // weight.
        QCOMPARE(fonts.size(), 1);
        QVERIFY2(fonts[0].contains("LiberationMono") && !fonts[0].contains("Bold"),
                 qPrintable(fonts[0]));
        // A fixed-pitch face advances 0.6 of its size per character: 4.8 pt
        // at 8 pt, for wide and narrow letters alike.
        QVERIFY(qAbs(pdfCharacterAdvance(path("font.pdf"), 40) - 4.8) < 0.05);
    }

    void printSelectionSendsExactlyTheSelection() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        FakeDialogs fake;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->memoResults->setPlainText("alpha beta gamma\ndelta epsilon\nzeta eta theta");
        m_window->memoResults->setFocus();
        // Position 8 is the "t" of "beta". The first line end is at 16 and the second at 30, so
        // the third line starts at 31, and stopping before 38 leaves "zeta et" of it.
        selectRange(m_window->memoResults, 8, 38);
        // The selection outlives the focus moving on to the buttons.
        QTest::keyClick(m_window->memoResults, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_window->cmdSaveOutput);
        const PrintToPdfFile printToPdf(path("selection.pdf"));
        m_window->mnuPrintSelection->trigger();
        QVERIFY(fake.m_events.empty());
        QCOMPARE(printedWords(pdfText(path("selection.pdf"))),
                 QStringList({"ta gamma", "delta epsilon", "zeta et"}));
        // Printing must leave the selection in place: 38 - 8 = 30 characters, a line end counting
        // as one.
        QCOMPARE(m_window->memoResults->textCursor().selectedText().size(), 30);
    }

    // A line break typed with Shift+Enter ends a printed line like any
    // other, in Print All and in Print Selection.
    void shiftEnterBreaksThePrintedLine_data() {
        QTest::addColumn<bool>("selection");
        QTest::newRow("Print All") << false;
        QTest::newRow("Print Selection") << true;
    }

    void shiftEnterBreaksThePrintedLine() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        QFETCH(bool, selection);
        FakeDialogs fake;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->memoResults->setFocus();
        QTest::keyClicks(m_window->memoResults, "first");
        // Shift+Return puts U+2028 into the block and does not start a new one, so printing code
        // that splits the text at block ends alone would put both words on one line.
        QTest::keyClick(m_window->memoResults, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(m_window->memoResults, "second");
        // Print Selection needs a selection, and Print All has to ignore it, so one text serves
        // both rows.
        m_window->memoResults->selectAll();
        const PrintToPdfFile printToPdf(path("lines.pdf"));
        (selection ? m_window->mnuPrintSelection : m_window->mnuPrint)->trigger();
        QVERIFY(fake.m_events.empty());
        QCOMPARE(printedWords(pdfText(path("lines.pdf"))), QStringList({"first", "second"}));
    }

    void emptySelectionWarnsAndPrintsNothing() {
        FakeDialogs fake;
        appendSample(*m_window, *m_session);
        // From and to are equal, so there is a cursor in the middle of the text but no selection.
        selectRange(m_window->memoResults, 5, 5);
        const PrintToPdfFile printToPdf(path("none.pdf"));
        m_window->mnuPrintSelection->trigger();
        QCOMPARE(fake.texts(FakeDialogs::Kind::Warning),
                 std::vector<std::string>({"You have not selected any text."}));
        QCOMPARE(fake.m_events.size(), std::size_t(1));
        // The printer was ready to write here, so a missing file shows that no job was started,
        // not even an empty one.
        QVERIFY(!QFile::exists(path("none.pdf")));
    }

    void fullPagesContinueOnNewPages() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        QStringList lines;
        for (int i = 1; i <= 250; ++i)
            lines << QStringLiteral("line %1").arg(i);
        // At 4.8 points per character these 300 take 1440 points, more than twice the 595 points
        // of an A4 page's width, so the line has to be broken when printed.
        lines << QString(150, 'a') + QString(150, 'b');
        m_window->memoResults->setPlainText(lines.join('\n'));
        const PrintToPdfFile printToPdf(path("long.pdf"));
        m_window->mnuPrint->trigger();
        QVERIFY(pdfPageCount(path("long.pdf")) >= 2);
        const QStringList printed = printedWords(pdfText(path("long.pdf")));
        QCOMPARE(printed.mid(0, 250), lines.mid(0, 250));
        // Joined together, the pieces of the long line must give it back exactly, so no character
        // was lost or printed twice at a break.
        QCOMPARE(printed.mid(250).join(QString()), lines.last());
        // More than 251 entries means that the long line really came out in two pieces or more and
        // was not squeezed onto one.
        QVERIFY(printed.size() > 251);
    }

    void printFailuresShowTheErrorReport_data() {
        // An empty name leaves the default printer in place; the other row redirects to a file in
        // a folder that does not exist, so the job itself fails to start.
        QTest::addColumn<QString>("pdf");
        QTest::newRow("no printer installed") << QString();
        QTest::newRow("printer cannot start") << "no-such-folder/out.pdf";
    }

    void printFailuresShowTheErrorReport() {
        QFETCH(QString, pdf);
        FakeDialogs fake;
        // The desktop's default printer, which no print queue is behind here.
        const Installed<PrintDestination> useDefaultPrinter(PrintDestination::fallback());
        appendSample(*m_window, *m_session);
        const QString before = m_window->memoResults->toPlainText();
        // Held outside the if, because the redirection has to last until the print command has
        // run.
        std::unique_ptr<PrintToPdfFile> printToPdf;
        if (!pdf.isEmpty())
            printToPdf = std::make_unique<PrintToPdfFile>(path(pdf));
        m_window->mnuPrint->trigger();
        const auto errors = fake.texts(FakeDialogs::Kind::Error);
        QCOMPARE(errors.size(), std::size_t(1));
        // The reason comes from the system and its wording may vary, so just the closing full stop
        // is checked. The size check above makes errors[0] valid.
        QVERIFY(errors[0].back() == '.');
        QCOMPARE(m_window->memoResults->toPlainText(), before);
    }

    // The menu from the keyboard alone: F10 or a lone Alt, Down to open
    // "Printer options...", Down to the item, Enter. With no printer, Print
    // All shows the error report and leaves the text and the focus as they
    // were; Print Selection with nothing selected warns.
    void printingFromTheKeyboard_data() {
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("warnings");
        // The first Down opens the menu with its first entry current, so one press reaches Print
        // All and two reach Print Selection.
        QTest::newRow("F10, Print All") << false << 1 << 1 << 0;
        QTest::newRow("Alt, Print Selection") << true << 2 << 0 << 1;
    }

    void printingFromTheKeyboard() {
        QFETCH(bool, alt);
        QFETCH(int, downs);
        QFETCH(int, errors);
        QFETCH(int, warnings);
        FakeDialogs fake;
        const Installed<PrintDestination> useDefaultPrinter(PrintDestination::fallback());
        appendSample(*m_window, *m_session);
        const QString before = m_window->memoResults->toPlainText();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(QApplication::focusWidget(), m_window->cmdReturn);
        // An open menu is a popup and takes the keys in place of the focus widget, so the target
        // is looked up afresh for each press.
        const auto press = [](int key) {
            QWidget* target = QApplication::activePopupWidget();
            QTest::keyClick(target ? target : QApplication::focusWidget(), Qt::Key(key));
        };
        if (alt) {
            // Alt has to go down and up with no key in between, for that is what moves to the menu
            // bar; with another key it would be a shortcut.
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
        } else {
            press(Qt::Key_F10);
        }
        QCOMPARE(m_window->MainMenu1->activeAction(), m_window->File1->menuAction());
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(int(fake.texts(FakeDialogs::Kind::Error).size()), errors);
        QCOMPARE(int(fake.texts(FakeDialogs::Kind::Warning).size()), warnings);
        QCOMPARE(m_window->memoResults->toPlainText(), before);
        // The menu bar borrows the focus while it is in use and must give it back to the button
        // that had it.
        QCOMPARE(QApplication::focusWidget(), m_window->cmdReturn);
        QVERIFY(!m_window->File1->isVisible());
    }

    void exitAnsweredNoChangesNothing() {
        FakeDialogs fake;
        m_window->show();
        appendSample(*m_window, *m_session);
        // A selection is made so that the test can tell whether the question disturbed it, besides
        // the text.
        selectRange(m_window->memoResults, 3, 40);
        const QString before = m_window->memoResults->toPlainText();
        // Counts the application's signal and not just the window's state, since the window could
        // stay visible while the program is already ending.
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        fake.m_answers = {false};
        m_window->cmdExit->click();
        QCOMPARE(fake.texts(FakeDialogs::Kind::Confirm),
                 std::vector<std::string>({"Exit from program?"}));
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->memoResults->toPlainText(), before);
        QCOMPARE(m_window->memoResults->textCursor().selectionStart(), 3);
        QCOMPARE(m_window->memoResults->textCursor().selectionEnd(), 40);
        QCOMPARE(quitting.count(), 0);
    }

    void exitAnsweredYesEndsTheProgram() {
        FakeDialogs fake;
        m_window->show();
        fake.m_answers = {true};
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        // A quit request has no effect before the event loop runs, so the click is queued and
        // takes place inside exec().
        QTimer::singleShot(0, m_window->cmdExit, &QPushButton::click);
        // Ends the loop with code 1 after five seconds if Exit did not, so the comparison below
        // fails and the test does not hang.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(quitting.count(), 1);
        QCOMPARE(fake.texts(FakeDialogs::Kind::Confirm),
                 std::vector<std::string>({"Exit from program?"}));
    }

    // The saved PDF reads back as the results text, line for line, in
    // Liberation Mono (the face fontconfig gives for Courier New), embedded.
    void saveAsPdfWritesTheResultsText() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        FakeDialogs fake;
        FakeSaveDialogs saves;
        appendSample(*m_window, *m_session);
        m_window->memoResults->moveCursor(QTextCursor::End);
        // "Checked: " and 150 letters make 159 characters, or about 763 points at 4.8 each: too
        // wide for one line on A4 or Letter, but short enough for two.
        m_window->memoResults->insertPlainText("Checked: " + QString(150, 'x'));
        const QString text = m_window->memoResults->toPlainText();
        saves.m_answers = {path("report.pdf")};
        m_window->mnuSaveAsPdf->trigger();
        QVERIFY(fake.m_events.empty());
        // Blanks at a line's end leave no mark on the page, so they cannot be read back and are
        // removed from the expected text.
        const QStringList lines = trimmedLines(text.split('\n'));
        // pdftotext reads no line above a page's first text: the report's
        // first, empty line is not read back. The over-long last line
        // continues on a second printed line.
        QCOMPARE(lines.first(), QString());
        // Leaves out the first, empty line and the over-long last one. Of ten lines these are the
        // eight with the indexes 1 to 8.
        const QStringList body = lines.mid(1, lines.size() - 2);
        for (bool fixedPitch : {false, true}) {
            QStringList read = (fixedPitch ? pdfFixedPitchText(path("report.pdf"), PrintPitch)
                                           : pdfText(path("report.pdf")))
                                   .remove('\f')
                                   .split('\n');
            QCOMPARE(read.takeLast(), QString()); // pdftotext ends the last line
            // The two extra lines are the halves of the long last line.
            QCOMPARE(read.size(), body.size() + 2);
            if (fixedPitch) {
                // Every blank in its column, after the columns of the margin:
                // the blanks that every line read back begins with.
                qsizetype margin = std::numeric_limits<qsizetype>::max();
                // Empty lines are passed over, since they have no first letter to measure. The
                // smallest indent found is the page margin, and what a line has beyond it is its
                // own. With lines indented by 6, 6 and 9 the margin is 6, and the third keeps
                // three blanks.
                for (const QString& line : read)
                    if (!line.trimmed().isEmpty())
                        margin = std::min(margin, line.indexOf(QRegularExpression("\\S")));
                for (QString& line : read)
                    line.remove(0, margin);
                QCOMPARE(read.mid(0, body.size()), body);
            } else {
                // pdftotext -layout guesses runs of blanks from the gaps.
                QCOMPARE(squeezedBlanks(read.mid(0, body.size())), squeezedBlanks(body));
            }
            // The halves are joined without a blank, so a break that dropped or added a character
            // would show.
            QCOMPARE(read.at(body.size()) + read.at(body.size() + 1), lines.last());
        }
        const QStringList fonts = pdfFonts(path("report.pdf"));
        QCOMPARE(fonts.size(), 1);
        // A PDF that embeds part of a font puts a tag and a "+" before its name, so both forms are
        // accepted.
        QVERIFY2(fonts[0].startsWith("LiberationMono") || fonts[0].contains("+LiberationMono"),
                 qPrintable(fonts[0]));
        QVERIFY2(fonts[0].contains(" yes "), qPrintable(fonts[0])); // embedded
        const QString info = pdfInfo(path("report.pdf"));
        QVERIFY2(info.contains(QRegularExpression("Title: +Korvessa report\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Creator: +Korvessa %1\n").arg(ApplicationVersion))),
                 qPrintable(info));
        // The paper of the user's locale.
        const QRegularExpressionMatch page =
            QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+) pts").match(info);
        QVERIFY2(page.hasMatch(), qPrintable(info));
        // Page sizes in points are fractions, such as 595.28 x 841.89 for A4, so both are compared
        // as whole points, here 595 x 842.
        QCOMPARE(QSize(qRound(page.captured(1).toDouble()), qRound(page.captured(2).toDouble())),
                 localePaperSize(QLocale::system()).sizePoints());
        QCOMPARE(m_window->memoResults->toPlainText(), text);
    }

    // The same pages, lines and places as Print All on the same paper.
    void savedPdfIsLaidOutAsPrintAll() {
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        FakeSaveDialogs saves;
        QStringList lines;
        // The blank before the word makes the indent part of the comparison, since it moves the
        // word's box to the right.
        for (int i = 1; i <= 160; ++i)
            lines << QStringLiteral(" line %1").arg(i);
        // A line that has to be broken, so the two ways of output must also break it at the same
        // place.
        lines << QString(150, 'a') + QString(150, 'b');
        m_window->memoResults->setPlainText(lines.join('\n'));
        const PrintToPdfFile printToPdf(path("printed.pdf"));
        m_window->mnuPrint->trigger();
        saves.m_answers = {path("saved.pdf")};
        m_window->mnuSaveAsPdf->trigger();
        // With a single page the comparison would say nothing about where pages end.
        QVERIFY(pdfPageCount(path("saved.pdf")) >= 2);
        QCOMPARE(pdfPageCount(path("saved.pdf")), pdfPageCount(path("printed.pdf")));
        // The boxes hold the places of the words, so this finds a shift in margin or line height
        // that equal text and page counts would hide.
        QCOMPARE(pdfWordBoxes(path("saved.pdf")), pdfWordBoxes(path("printed.pdf")));
    }

    // Print All, Print Selection and Save as PDF leave at least 15 mm free on
    // every side of every page, on A4 and on Letter, and print a line of 103
    // characters (the report's widest) on one line. Save as PDF from the menu
    // uses the locale's paper; plainTextPdf, which it calls, takes the others.
    void printedPagesHaveMargins_data() {
        // Three commands on two papers make six rows, and the locale's paper adds one for the menu
        // command, which offers no choice of paper. The paper travels as an int and is cast back
        // in the test.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("paper");
        const std::vector<std::pair<QPageSize::PageSizeId, const char*>> papers = {
            {QPageSize::A4, "A4"}, {QPageSize::Letter, "Letter"}};
        for (const char* command : {"Print All", "Print Selection", "plainTextPdf"})
            for (const auto& [paper, name] : papers)
                QTest::addRow("%s, %s", command, name) << command << int(paper);
        QTest::addRow("Save as PDF, the locale's paper")
            << "Save as PDF" << int(localePaperSize(QLocale::system()).id());
    }

    void printedPagesHaveMargins() {
        QFETCH(QString, command);
        QFETCH(int, paper);
        if (!havePdfTools())
            QSKIP("poppler-utils is not installed");
        FakeDialogs fake;
        FakeSaveDialogs saves;
        // More lines than a page holds, so that the last line of a full page
        // shows the bottom margin; each one word of 103 characters.
        QStringList lines;
        for (int i = 0; i < 120; ++i)
            lines << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) +
                         QString(100, QLatin1Char(static_cast<char>('a' + i % 26)));
        const QString text = lines.join('\n');
        m_window->memoResults->setPlainText(text);
        const QString pdf = path("pages.pdf");
        const QPageSize pageSize{QPageSize::PageSizeId(paper)};
        if (command == "plainTextPdf") {
            // A QFont holds either a pixel size or a point size; setting 8 points replaces the 12
            // pixels used on screen.
            QFont font = courierNewFont(12);
            font.setPointSize(8);
            // The file is a local of this branch, so it is closed, and its contents are written
            // out, before the PDF is read below.
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(plainTextPdf(text, font, pageSize, "pages", "test")) > 0);
        } else if (command == "Save as PDF") {
            saves.m_answers = {pdf};
            m_window->mnuSaveAsPdf->trigger();
        } else {
            const PrintToPdfFile printToPdf(pdf, pageSize);
            // The whole text is selected so that Print Selection has the same lines to print as
            // Print All, which takes no notice of it.
            selectRange(m_window->memoResults, 0, static_cast<int>(text.size()));
            (command == "Print All" ? m_window->mnuPrint : m_window->mnuPrintSelection)->trigger();
        }
        QVERIFY(fake.m_events.empty());

        const std::vector<PdfWord> words = pdfWords(pdf);
        QStringList read;
        for (const PdfWord& word : words)
            read << word.text;
        // A line broken in two would give two words here, so this is also the check that 103
        // characters fit. They need 103 x 4.8 = 494.4 points, and A4 leaves about 595 - 2 x 42.5 =
        // 510 between the margins.
        QCOMPARE(read, lines);
        QVERIFY(words.back().page >= 1);
        // Millimetres to points, with 25.4 mm to the inch and 72 points to the inch: 15 mm are
        // about 42.5 points.
        const double margin = 15 / 25.4 * 72;
        // The start values are larger than any page, so the first word replaces them. Right and
        // bottom are kept as distances from the page's far edges, which lets all four be compared
        // with the same margin.
        double left = 1e9, top = 1e9, right = 1e9, bottom = 1e9;
        for (const PdfWord& word : words) {
            QCOMPARE(word.pageSize.toSize(), pageSize.sizePoints());
            left = std::min(left, word.box.left());
            top = std::min(top, word.box.top());
            right = std::min(right, word.pageSize.width() - word.box.right());
            bottom = std::min(bottom, word.pageSize.height() - word.box.bottom());
        }
        QVERIFY2(left >= margin && top >= margin && right >= margin && bottom >= margin,
                 qPrintable(QStringLiteral("left %1, top %2, right %3, bottom %4 points")
                                .arg(left)
                                .arg(top)
                                .arg(right)
                                .arg(bottom)));
    }

    void saveAsPdfDialogKeepsItsOwnLastFile() {
        FakeDialogs fake;
        FakeSaveDialogs saves;
        appendSample(*m_window, *m_session);
        // Answers for three dialogs in turn: a PDF, a text file, then a cancelled PDF dialog that
        // is opened just to see which name it offers.
        saves.m_answers = {path("one.pdf"), path("text.txt"), QString()};
        m_window->mnuSaveAsPdf->trigger();
        m_window->cmdSaveOutput->click();
        m_window->mnuSaveAsPdf->trigger();
        QCOMPARE(saves.m_offers.size(), std::size_t(3));
        QCOMPARE(saves.m_offers[0].fileName, QString("results.pdf"));
        QCOMPARE(saves.m_offers[0].filter, QString("*.pdf"));
        QVERIFY(saves.m_offers[0].addExtension);
        QCOMPARE(saves.m_offers[1].fileName, QString("results.txt"));
        QVERIFY(!saves.m_offers[1].addExtension);
        // The text file saved in between must not take the place of the remembered PDF; if both
        // commands shared one name, text.txt would be offered here.
        QCOMPARE(saves.m_offers[2].fileName, path("one.pdf"));
        QVERIFY(fileContents(path("one.pdf")).startsWith("%PDF-"));
        QVERIFY(fake.m_events.empty());
    }

    void saveAsPdfOfAnEmptyTextWarns() {
        FakeDialogs fake;
        FakeSaveDialogs saves;
        // An answer is ready, so a dialog opened by mistake would lead to a file. That no dialog
        // was offered shows that the text is checked before the user is asked for a name.
        saves.m_answers = {path("empty.pdf")};
        m_window->mnuSaveAsPdf->trigger();
        QCOMPARE(fake.texts(FakeDialogs::Kind::Warning),
                 std::vector<std::string>({"There is no text to save."}));
        QCOMPARE(fake.m_events.size(), std::size_t(1));
        QVERIFY(saves.m_offers.empty());
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }

    void cancelledSaveAsPdfWritesNothing() {
        FakeDialogs fake;
        FakeSaveDialogs saves;
        appendSample(*m_window, *m_session);
        m_window->mnuSaveAsPdf->trigger();
        // The dialog came up once and found no answer, which counts as Cancel; the empty folder
        // then shows that no file is created before a name is known.
        QCOMPARE(saves.m_offers.size(), std::size_t(1));
        QVERIFY(QDir(m_dir->path()).isEmpty());
        QVERIFY(fake.m_events.empty());
    }

    // A folder the user may not write to: the error report; the old file,
    // the folder and the window as they were.
    void saveAsPdfIntoAnUnwritableFolderKeepsTheOldFile() {
        const LockedFolder locked(m_dir->path(), "report.pdf");
        // If the folder could not be set up, the checks below would say nothing about the window,
        // so the test stops here.
        QVERIFY(locked.ready());
        const QString old = locked.filePath();
        FakeDialogs fake;
        FakeSaveDialogs saves;
        appendSample(*m_window, *m_session);
        const QString before = m_window->memoResults->toPlainText();
        saves.m_answers = {old};
        {
            // Kept in its own block so that it covers the save alone and has ended before the
            // checks look at the folder.
            OrdinaryUserFiles ordinaryUser;
            m_window->mnuSaveAsPdf->trigger();
        }
        QCOMPARE(fake.texts(FakeDialogs::Kind::Error),
                 std::vector<std::string>({"Permission denied."}));
        QCOMPARE(fileContents(old), QByteArray("old"));
        // The old file must be the sole entry: a temporary file left over from the failed save
        // would appear in this list.
        QCOMPARE(QDir(path("locked")).entryList(QDir::Files), QStringList("report.pdf"));
        QCOMPARE(m_window->memoResults->toPlainText(), before);
    }

    void profileChartShowsTheCaseComputedLast() {
        FakeDialogs fake;
        // With no case computed there is nothing to draw, so the entry stays disabled until the
        // first report.
        QVERIFY(!m_window->mnuProfileChart->isEnabled());
        m_window->show();
        appendSample(*m_window, *m_session);
        QVERIFY(m_window->mnuProfileChart->isEnabled());
        // Computing a case enables the entry but does not create the chart window; that waits for
        // the first trigger.
        QVERIFY(!chartWindowOf(*m_window));
        m_window->mnuProfileChart->trigger();
        ProfileChartWindow* chart = chartWindowOf(*m_window);
        QVERIFY(chart && chart->isVisible());
        QCOMPARE(chart->windowTitle(),
                 QString("Profile chart: Korvessa.EXE: Analysis of WISC-IV Index Scores"));
        QCOMPARE(chartViewOf(*chart)->chart().scores[IndexSlot(IndexId::VC)].scoreText,
                 std::string("70"));
        QCOMPARE(chartViewOf(*chart)->chart().differences.size(), std::size_t(IndexCount));

        // Another Compute while the chart is open redraws it.
        const AnalysisOptions pairs = analysisOptions(1, 0);
        computeInto(*m_window, *m_session, {126, 100, 100, 100}, pairs, {});
        QCOMPARE(chartViewOf(*chart)->chart().scores[IndexSlot(IndexId::VC)].scoreText,
                 std::string("126"));
        QCOMPARE(chartViewOf(*chart)->chart().criterionLabel, std::string("15.87%"));
        QCOMPARE(chartViewOf(*chart)->chart().differences.size(), std::size_t(PairCount));
        QVERIFY(fake.m_events.empty());

        // Closed and opened again: the same window, the case computed last.
        chart->close();
        m_window->mnuProfileChart->trigger();
        // The same pointer as before: closing the chart hides it and does not destroy it, so a
        // pointer held by the window stays good.
        QCOMPARE(chartWindowOf(*m_window), chart);
        QVERIFY(chart->isVisible());
        QCOMPARE(chartViewOf(*chart)->chart().scores[IndexSlot(IndexId::VC)].scoreText,
                 std::string("126"));
    }

    // The chart is on screen only with its results: Return to Worksheet
    // takes it away, the next Compute brings it back showing that case; a
    // chart closed before Return stays closed.
    void chartGoesAndComesWithTheResults() {
        FakeDialogs fake;
        m_window->show();
        appendSample(*m_window, *m_session);
        m_window->mnuProfileChart->trigger();
        ProfileChartWindow* chart = chartWindowOf(*m_window);
        QVERIFY(chart && chart->isVisible());

        // Return has to hide both windows, as the chart is a window of its own and could otherwise
        // stay on screen over the worksheet.
        m_window->cmdReturn->click();
        QVERIFY(m_window->isHidden());
        QVERIFY(chart->isHidden());

        m_window->show();
        const AnalysisOptions pairs = analysisOptions(1, 0);
        // The chart was open when Return hid it, so this Compute shows it again, and with the new
        // case, not the one it had when it went.
        computeInto(*m_window, *m_session, {126, 100, 100, 100}, pairs, {});
        QVERIFY(chart->isVisible());
        QCOMPARE(chartViewOf(*chart)->chart().scores[IndexSlot(IndexId::VC)].scoreText,
                 std::string("126"));

        // Closed by itself this time, before Return. Showing the results again must respect that,
        // so the window has to tell a chart the user closed from one that Return took away.
        chart->close();
        m_window->cmdReturn->click();
        m_window->show();
        QVERIFY(chart->isHidden());
        QVERIFY(fake.m_events.empty());
    }

    // Clearing the text leaves the chart of the case computed last.
    void clearResultsKeepsTheChart() {
        appendSample(*m_window, *m_session);
        m_window->cmdClearResults->click();
        // The menu entry is enabled just when there is a case to draw, so it serves as the sign
        // that the case outlived the text.
        QVERIFY(m_window->mnuProfileChart->isEnabled());
    }

    // The text has to survive being hidden, because the next report is appended to it.
    void returnHidesTheResultsWindow() {
        m_window->show();
        appendSample(*m_window, *m_session);
        const QString before = m_window->memoResults->toPlainText();
        m_window->cmdReturn->click();
        QVERIFY(m_window->isHidden());
        QCOMPARE(m_window->memoResults->toPlainText(), before);
    }
};

// The class is declared in this source file and not in a header, so moc's output has to be
// included after it; without that the meta-object code behind Q_OBJECT would be missing at link
// time.
KORVESSA_GUI_TEST_MAIN(TemplateResultsTest)

#include "TemplateResultsTest.moc"
