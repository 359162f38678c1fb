// The results viewer: holds the reports appended since start-up, saves and
// prints them, and leads back to the worksheet.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/report/Report.h"
#include "core/worksheet/WorksheetSession.h"
#include "desktop-qt/platform/FileDialogs.h"

#include <QMainWindow>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class ProfileChartWindow;

class TfrmTemplateResults : public QMainWindow {
    Q_OBJECT
public:
    // session: the worksheet's, whose case computed last the chart shows.
    explicit TfrmTemplateResults(const korvessa::WorksheetSession& session,
                                 QWidget* parent = nullptr);

    // Compute's steps that the results window carries out: the text
    // appended at the end of memoResults (CR LF line ends, which the field
    // keeps as its own); the report just appended brought into view from
    // its first line, the caret at the text's end; the chart of the new
    // case offered, and drawn again if it is open.
    void appendText(const std::string& text);
    void showNewReport(const korvessa::ShowNewReport& report);
    void redrawChartIfOpen();
    // What a report appended now needs to know of the results text.
    korvessa::ResultsTextEnd textEnd() const;

    // The window that Return to Worksheet shows again.
    void setWorksheet(QWidget* worksheet) { m_worksheet = worksheet; }

    // The results text with CR LF line ends, as saved.
    QString resultsText() const;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintSelection = nullptr;
    QAction* mnuSaveAsPdf = nullptr;
    QMenu* mnuChart = nullptr;
    QAction* mnuProfileChart = nullptr;
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* memoResults = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* cmdSaveOutput = nullptr;
    QPushButton* cmdClearResults = nullptr;
    QPushButton* cmdReturn = nullptr;
    QPushButton* cmdExit = nullptr;
    SaveFileDialog SaveDialog1;
    // Save as PDF's dialog, which remembers its own last file.
    SaveFileDialog SavePdfDialog;

public slots:
    void FormCreate();
    void FormShow();
    void cmdSaveOutputClick();
    void cmdClearResultsClick();
    void cmdReturnClick();
    void cmdExitClick();
    void mnuPrintClick();
    void mnuPrintSelectionClick();
    void mnuSaveAsPdfClick();
    void mnuProfileChartClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createMenu();
    void createControls(QWidget* client);
    QPushButton* addButton(QWidget* parent, const char* caption, int left);
    void connectHandlers();
    void centreOnScreen();
    void restoreFromMinimised();
    // The text of memoResults with "\n" line ends.
    QString wholeText() const;
    void printText(const QString& text);
    QFont printFont() const;
    // Shows the chart of the case computed last in the chart window.
    void showLastChart();

    QWidget* m_worksheet = nullptr;
    bool m_shownBefore = false;
    // Whether the chart was on screen when the window was hidden.
    bool m_chartWithResults = false;
    const korvessa::WorksheetSession& m_session;
    // The block the text appended last began in.
    int m_appendedBlock = 0;
    ProfileChartWindow* m_chartWindow = nullptr;
};
