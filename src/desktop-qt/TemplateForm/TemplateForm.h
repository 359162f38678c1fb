// The worksheet window: the description, the notes, the four score inputs,
// the two option groups and the Compute, Clear Data and Exit buttons. It is
// the program's main window; its scores are kept in the saved worksheet file
// from one run to the next.
#pragma once

#include "desktop-qt/TemplateForm/NotesEdit.h"
#include "desktop-qt/TemplateForm/NumericEdit.h"
#include "desktop-qt/TemplateForm/RadioGroup.h"
#include "desktop-qt/TemplateForm/SavedWorksheetFile.h"

#include "core/worksheet/WorksheetSession.h"

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TfrmTemplateResults;

class TfrmTemplate : public QWidget {
    Q_OBJECT
public:
    // The saved worksheet file lies in dataFolder (worksheetDataFolder() for
    // the program); session holds the worksheet's behaviour, which the
    // window carries out.
    TfrmTemplate(const QString& dataFolder, korvessa::WorksheetSession& session,
                 QWidget* parent = nullptr);

    // The results window that Compute shows and appends its report to:
    // asked for when Compute first needs it, so that the program can make
    // it then.
    using ResultsWindowSource = std::function<TfrmTemplateResults&()>;
    void setResultsWindow(ResultsWindowSource results) { m_results = std::move(results); }

    QPlainTextEdit* DescripFld = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* lblComments = nullptr;
    NotesEdit* memoComments = nullptr;
    QFrame* Panel1 = nullptr;
    RadioGroup* RadioGroup3 = nullptr;
    QLabel* Label1 = nullptr;
    NumericEdit* txtInput1 = nullptr;
    QLabel* Label2 = nullptr;
    NumericEdit* txtInput2 = nullptr;
    QLabel* Label3 = nullptr;
    NumericEdit* txtInput3 = nullptr;
    QLabel* Label4 = nullptr;
    NumericEdit* txtInput4 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    QFrame* pan1 = nullptr;
    QPushButton* cmdCompute = nullptr;
    QPushButton* btnclearData = nullptr;
    QPushButton* ExitBtn = nullptr;

    // The template's further inputs and their labels: always hidden and
    // empty, but their texts are part of the saved worksheet file.
    NumericEdit* txtInput5 = nullptr;
    NumericEdit* txtInput6 = nullptr;
    NumericEdit* txtInput7 = nullptr;
    NumericEdit* txtinput8 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;

    // All eight inputs in the order of the saved worksheet file.
    std::array<NumericEdit*, 8> inputs() const;
    // The four score inputs and their labels: VC, PR, WM, PS.
    std::array<NumericEdit*, 4> scoreInputs() const;
    std::array<QLabel*, 4> scoreLabels() const;

    // Handlers.
    void FormCreate();
    void FormShow();
    void cmdComputeClick();
    void btnclearDataClick();
    void ExitBtnClick();
    void DescripFldChange();
    void memoCommentsKeyUp(int key);
    void memoCommentsEnter();
    void memoCommentsExit();
    // Key-press and key-release handlers shared by all eight inputs.
    char txtInputKeyPress(char key);
    void txtInputKeyUp(NumericEdit& input);

    // The saved worksheet file.
    void LoadPreviousData();

    // The lines of the notes as the field displays them.
    std::vector<std::string> notesLines() const;

    // Places the window in the middle of its screen.
    void centreOnScreen();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    SavedWorksheetFile m_dataFile;
    korvessa::WorksheetSession& m_session;
    ResultsWindowSource m_results;

    korvessa::ScoreTexts scoreTexts() const;
    // Carries out the session's steps in order.
    void carryOut(const korvessa::WorksheetSteps& steps);
    void carryOut(const korvessa::WorksheetStep& step);

    std::array<QWidget*, 8> hiddenTemplateParts() const;
    void showDescription();
    void createControls();
    void createDescription();
    void createNotes();
    void createScorePanel();
    void createHiddenInputs();
    void createButtons();
    void setTabChain();
    void nameControls();
    void connectHandlers();
    NumericEdit* createInput(QWidget* parent);
    void setNotesHeight(int height);
};
