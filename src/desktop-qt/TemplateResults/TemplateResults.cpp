#include "desktop-qt/TemplateResults/TemplateResults.h"

#include "core/layout/ResultsLayout.h"

#include "core/chart/ProfileChartModel.h"
#include "core/report/Report.h"
#include "desktop-qt/ProfileChart/ProfileChartWindow.h"
#include "desktop-qt/platform/Controls.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/DocumentInfo.h"
#include "desktop-qt/platform/FileErrors.h"
#include "desktop-qt/platform/Fonts.h"
#include "desktop-qt/platform/MenuBarKeyboard.h"
#include "desktop-qt/platform/Printing.h"
#include "desktop-qt/platform/ProgramExit.h"
#include "desktop-qt/platform/SafeFile.h"
#include "desktop-qt/platform/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHideEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

using namespace korvessa;

namespace {

using namespace ResultsLayout;

// Courier New as the report was laid out for: whole-pixel advances, 7 px a
// character at 12 px, so that a report line of 103 characters (its widest)
// takes 721 px and fits on one line of the field (725 px inside its frame,
// scroll bar and margins); a 104th character wraps. Fractional advances
// (7.2 px) would break the widest lines.
QFont memoFont() {
    QFont font = courierNewFont(MemoFontPixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Black text, and the selection drawn alike whether or not the field has the
// focus.
QPalette memoPalette(QPalette palette) {
    palette.setColor(QPalette::Text, Qt::black);
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    return palette;
}

// A text of memoResults with its line breaks as "\n": those between
// paragraphs and those that Shift+Enter makes inside one. Every other
// character stays as it is, a no-break space too.
QString withLineFeeds(QString text) {
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

// A text as the results text holds it: line ends "\n" become CR LF.
QString withCrLf(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

TfrmTemplateResults::TfrmTemplateResults(const WorksheetSession& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_session(session) {
    setFont(sansSerifFont(WindowFontPixels));
    createMenu();
    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);
    createControls(client);
    setFixedSize(ClientWidth, ClientHeight + MainMenu1->sizeHint().height());
    connectHandlers();
    FormCreate();
}

void TfrmTemplateResults::createMenu() {
    MainMenu1 = menuBar();
    File1 = MainMenu1->addMenu(QString::fromLatin1(PrinterMenuCaption));
    mnuPrint = File1->addAction(QString::fromLatin1(PrintAllCaption));
    mnuPrintSelection = File1->addAction(QString::fromLatin1(PrintSelectionCaption));
    mnuSaveAsPdf = File1->addAction(QString::fromLatin1(SaveAsPdfCaption));
    mnuChart = MainMenu1->addMenu(QString::fromLatin1(ChartMenuCaption));
    mnuProfileChart = mnuChart->addAction(QString::fromLatin1(ProfileChartCaption));
    mnuProfileChart->setEnabled(false);
    enableMenuBarKeyboard(MainMenu1);
}

void TfrmTemplateResults::createControls(QWidget* client) {
    Panel1 = createPanel(client, Panel1Geometry, QFrame::Raised);
    memoResults = new QPlainTextEdit(Panel1);
    placeControl(memoResults, MemoGeometry);
    memoResults->setFont(memoFont());
    memoResults->setAccessibleName(QString::fromLatin1(ResultsTextName));
    memoResults->setPalette(memoPalette(memoResults->palette()));
    memoResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoResults->setTabChangesFocus(true);
    Panel2 = createPanel(client, Panel2Geometry, QFrame::Sunken);
    cmdSaveOutput = addButton(client, SaveOutputCaption, SaveOutputLeft);
    cmdClearResults = addButton(client, ClearResultsCaption, ClearResultsLeft);
    cmdReturn = addButton(client, ReturnCaption, ReturnLeft);
    cmdExit = addButton(client, ExitCaption, ExitLeft);
    QWidget::setTabOrder(memoResults, cmdSaveOutput);
    QWidget::setTabOrder(cmdSaveOutput, cmdClearResults);
    QWidget::setTabOrder(cmdClearResults, cmdReturn);
    QWidget::setTabOrder(cmdReturn, cmdExit);
}

QPushButton* TfrmTemplateResults::addButton(QWidget* parent, const char* caption, int left) {
    auto* button = createButton(parent, {left, ButtonTop, ButtonWidth, ButtonHeight}, caption,
                                ButtonFontPixels);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

void TfrmTemplateResults::connectHandlers() {
    connect(cmdSaveOutput, &QPushButton::clicked, this, &TfrmTemplateResults::cmdSaveOutputClick);
    connect(cmdClearResults, &QPushButton::clicked, this,
            &TfrmTemplateResults::cmdClearResultsClick);
    connect(cmdReturn, &QPushButton::clicked, this, &TfrmTemplateResults::cmdReturnClick);
    connect(cmdExit, &QPushButton::clicked, this, &TfrmTemplateResults::cmdExitClick);
    connect(mnuPrint, &QAction::triggered, this, &TfrmTemplateResults::mnuPrintClick);
    connect(mnuPrintSelection, &QAction::triggered, this,
            &TfrmTemplateResults::mnuPrintSelectionClick);
    connect(mnuSaveAsPdf, &QAction::triggered, this, &TfrmTemplateResults::mnuSaveAsPdfClick);
    connect(mnuProfileChart, &QAction::triggered, this, &TfrmTemplateResults::mnuProfileChartClick);
}

void TfrmTemplateResults::FormCreate() {
    SavePdfDialog.fileName = QStringLiteral("results.pdf");
    SavePdfDialog.filter = QStringLiteral("*.pdf");
    SavePdfDialog.addExtension = true;
    memoResults->clear();
    cmdReturn->setFocus();
}

void TfrmTemplateResults::FormShow() {
    raise();
    activateWindow();
}

void TfrmTemplateResults::showEvent(QShowEvent* event) {
    if (!m_shownBefore)
        centreOnScreen();
    m_shownBefore = true;
    QMainWindow::showEvent(event);
    if (m_chartWithResults && m_chartWindow) {
        showLastChart();
        m_chartWindow->setAttribute(Qt::WA_ShowWithoutActivating);
        m_chartWindow->show();
        m_chartWindow->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    FormShow();
}

// The chart belongs to the results: it goes with them and comes back with
// them (the window manager hiding the window is left alone).
void TfrmTemplateResults::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (event->spontaneous())
        return;
    m_chartWithResults = m_chartWindow && m_chartWindow->isVisible();
    if (m_chartWithResults)
        m_chartWindow->hide();
}

// The title bar offers no way to close the window; closing on behalf of the
// program (the application ending) is allowed.
void TfrmTemplateResults::closeEvent(QCloseEvent* event) {
    if (event->spontaneous())
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

// Window managers that draw a minimise button whatever the window asks for
// (openbox does) would let the user hide the one window on screen; the
// window comes straight back.
void TfrmTemplateResults::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &TfrmTemplateResults::restoreFromMinimised);
}

void TfrmTemplateResults::restoreFromMinimised() {
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TfrmTemplateResults::centreOnScreen() {
    centreWindow(*this);
}

void TfrmTemplateResults::appendText(const std::string& text) {
    QString plain = QString::fromStdString(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor end(memoResults->document());
    end.movePosition(QTextCursor::End);
    m_appendedBlock = end.blockNumber();
    end.insertText(plain);
}

// The caret goes to the end first, which scrolls the end into view; the
// view is then moved to the report's first line (a block of its own, the
// separator's line ends counted from the block the appended text began
// in), in the displayed lines the scroll bar counts (the field finds the
// block by the same count).
void TfrmTemplateResults::showNewReport(const ShowNewReport& report) {
    memoResults->moveCursor(QTextCursor::End);
    const QTextDocument* document = memoResults->document();
    const QTextBlock first = document->findBlockByNumber(m_appendedBlock + report.lineEnds);
    if (!first.isValid())
        return;
    memoResults->verticalScrollBar()->setValue(first.firstLineNumber());
}

void TfrmTemplateResults::redrawChartIfOpen() {
    mnuProfileChart->setEnabled(m_session.hasCase());
    if (m_chartWindow && m_chartWindow->isVisible())
        showLastChart();
}

// Read from the document's end, whatever its length: the document always
// closes with a paragraph separator, and the character before it is the
// text's last. A paragraph break or a Shift+Enter line break ends a line.
ResultsTextEnd TfrmTemplateResults::textEnd() const {
    const QTextDocument* document = memoResults->document();
    const int characters = document->characterCount();
    if (characters <= 1)
        return {true, false};
    const QChar last = document->characterAt(characters - 2);
    return {false, last == QChar::ParagraphSeparator || last == QChar::LineSeparator};
}

QString TfrmTemplateResults::wholeText() const {
    return withLineFeeds(memoResults->document()->toRawText());
}

QString TfrmTemplateResults::resultsText() const {
    return withCrLf(wholeText());
}

void TfrmTemplateResults::cmdSaveOutputClick() {
    if (!SaveDialog1.execute(this))
        return;
    QString error;
    if (!writeWholeFile(SaveDialog1.fileName, resultsText().toUtf8(), error))
        reportFileError(error);
}

void TfrmTemplateResults::cmdClearResultsClick() {
    memoResults->clear();
}

void TfrmTemplateResults::cmdReturnClick() {
    hide();
    if (m_worksheet)
        m_worksheet->show();
}

void TfrmTemplateResults::cmdExitClick() {
    askToExitProgram();
}

// The results text's face at 8 points, without the hinting that fits it to
// the screen's pixels.
QFont TfrmTemplateResults::printFont() const {
    QFont font = courierNewFont(MemoFontPixels);
    font.setPointSize(PrintFontPoints);
    return font;
}

void TfrmTemplateResults::printText(const QString& text) {
    printPlainText(text, printFont());
}

void TfrmTemplateResults::mnuPrintClick() {
    printText(wholeText());
}

void TfrmTemplateResults::mnuPrintSelectionClick() {
    const QString selected = memoResults->textCursor().selectedText();
    if (selected.isEmpty()) {
        dialogs().warning(NothingSelectedText);
        return;
    }
    printText(withLineFeeds(selected));
}

// The whole results text as a PDF document, laid out as Print All prints it.
// The file is replaced only once the document is complete.
void TfrmTemplateResults::mnuSaveAsPdfClick() {
    const QString text = wholeText();
    if (text.isEmpty()) {
        dialogs().warning(NothingToSaveText);
        return;
    }
    if (!SavePdfDialog.execute(this))
        return;
    const QByteArray pdf = plainTextPdf(text, printFont(), localePaperSize(QLocale::system()),
                                        QString::fromLatin1(PdfTitle), documentCreator());
    saveDocument(SavePdfDialog.fileName, pdf, PdfNotMadeText);
}

// The chart is drawn up only where it is shown, so that a report is appended
// no slower for the chart that may never be opened.
void TfrmTemplateResults::showLastChart() {
    m_chartWindow->showChart(m_session.lastChart());
}

void TfrmTemplateResults::mnuProfileChartClick() {
    if (!m_session.hasCase())
        return;
    if (!m_chartWindow)
        m_chartWindow = new ProfileChartWindow(this);
    showLastChart();
    m_chartWindow->show();
    m_chartWindow->raise();
    m_chartWindow->activateWindow();
}
