#include "desktop-qt/TemplateForm/TemplateForm.h"

#include "core/common/ModuleStrings.h"
#include "core/input/NumericInput.h"
#include "core/input/WorksheetFields.h"
#include "core/layout/WorksheetLayout.h"
#include "desktop-qt/platform/AccessibleRole.h"
#include "desktop-qt/platform/Controls.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/Fonts.h"
#include "desktop-qt/platform/ProgramExit.h"
#include "desktop-qt/platform/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextDocument>

using namespace korvessa;

namespace {

QLabel* createLabel(QWidget* parent, const ControlRect& rect, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeControl(label, rect);
    return label;
}

// The description scrolls when its text is long.
Qt::ScrollBarPolicy descriptionScrollBar(const QString& text) {
    return text.size() > DescriptionScrollThreshold ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff;
}

// The array carries no end mark, so count must not exceed its length; the callers pass 2 and 7 for
// the two option groups.
QStringList toStringList(const char* const* items, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::fromLatin1(items[i]);
    return list;
}

} // namespace

TfrmTemplate::TfrmTemplate(const QString& dataFolder, WorksheetSession& session, QWidget* parent)
    : QWidget(parent), m_dataFile(dataFolder), m_session(session) {
    // A window to assistive tools, as the results window is, not a filler.
    setAccessibleRole(this, QAccessible::Window);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(WorksheetClientWidth, WorksheetClientHeight);
    setFont(sansSerifFont(DefaultFontPixels));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);
    createControls();
    FormCreate();
}

// The pointers are copied at the time of the call, so they are null until createScorePanel() and
// createHiddenInputs() have run. Indexes 0 to 3 are the score inputs and 4 to 7 the hidden ones;
// FormShow() and SaveCurrentData() depend on this order.
std::array<NumericEdit*, 8> TfrmTemplate::inputs() const {
    return {txtInput1, txtInput2, txtInput3, txtInput4, txtInput5, txtInput6, txtInput7, txtinput8};
}

std::array<NumericEdit*, 4> TfrmTemplate::scoreInputs() const {
    return {txtInput1, txtInput2, txtInput3, txtInput4};
}

std::array<QLabel*, 4> TfrmTemplate::scoreLabels() const {
    return {Label1, Label2, Label3, Label4};
}

std::array<QWidget*, 8> TfrmTemplate::hiddenTemplateParts() const {
    return {txtInput5, txtInput6, txtInput7, txtinput8, Label5, Label6, Label7, Label8};
}

// The order matters: createHiddenInputs() needs Panel1 from createScorePanel() as its parent, and
// the last three steps use the pointers that the creating methods set. The notes are created
// before Panel1 and would lie under it without the raise.
void TfrmTemplate::createControls() {
    createDescription();
    createNotes();
    createScorePanel();
    createHiddenInputs();
    createButtons();
    memoComments->raise(); // lies over Panel3 and Panel1
    setTabChain();
    nameControls();
    connectHandlers();
}

// What a screen reader speaks for the fields: the caption of the label
// beside each, which also becomes the field's label for assistive tools,
// and for a score its range. The option groups speak their own captions;
// the description box, which has no label, and Clear Data get names of
// their own.
void TfrmTemplate::nameControls() {
    for (int i = 0; i < 4; ++i) {
        scoreLabels()[i]->setBuddy(scoreInputs()[i]);
        scoreInputs()[i]->setAccessibleName(QString::fromLatin1(ScoreFields[i].caption));
        scoreInputs()[i]->setAccessibleDescription(QString::fromLatin1(ScoreFields[i].rangeText));
    }
    lblComments->setBuddy(memoComments);
    memoComments->setAccessibleName(QString::fromLatin1(NotesCaptionText));
    DescripFld->setAccessibleName(QString::fromLatin1(DescriptionName));
    btnclearData->setAccessibleName(
        QString::fromLatin1(ClearDataName.data(), static_cast<qsizetype>(ClearDataName.size())));
}

void TfrmTemplate::createDescription() {
    DescripFld = new QPlainTextEdit(this);
    DescripFld->setReadOnly(true);
    DescripFld->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The description can be clicked, to select and copy its text, but Tab passes it by.
    DescripFld->setFocusPolicy(Qt::ClickFocus);
    DescripFld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette face = DescripFld->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    DescripFld->setPalette(face);
    placeControl(DescripFld, DescripFldRect);
}

void TfrmTemplate::createNotes() {
    Panel3 = createPanel(this, Panel3Rect, QFrame::Raised);
    lblComments = createLabel(Panel3, lblCommentsRect, QString());
    lblComments->setFont(sansSerifFont(DefaultFontPixels, true));
    lblComments->setText(QString::fromLatin1(NotesCaptionText));

    memoComments = new NotesEdit(this);
    memoComments->setFont(courierNewFont(NotesFontPixels));
    memoComments->document()->setDocumentMargin(2);
    memoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoComments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeControl(memoComments, memoCommentsRect);
}

// The new input has no position yet: createScorePanel() places its four, while
// createHiddenInputs() leaves its four unplaced and hides them.
NumericEdit* TfrmTemplate::createInput(QWidget* parent) {
    auto* input = new NumericEdit(parent);
    input->setFont(sansSerifFont(DefaultFontPixels, true));
    return input;
}

void TfrmTemplate::createScorePanel() {
    Panel1 = createPanel(this, Panel1Rect, QFrame::Raised);
    RadioGroup3 =
        new RadioGroup(QString::fromLatin1(DifferenceBasisCaption),
                       toStringList(DifferenceBasisItems, 2), DifferenceBasisDefault, Panel1);
    placeControl(RadioGroup3, RadioGroup3Rect);

    const ControlRect labelRects[4] = {Label1Rect, Label2Rect, Label3Rect, Label4Rect};
    const ControlRect inputRects[4] = {txtInput1Rect, txtInput2Rect, txtInput3Rect, txtInput4Rect};
    // Local arrays hold the new controls until the members are set below; scoreInputs() and
    // scoreLabels() would still give null pointers here.
    QLabel* labels[4];
    NumericEdit* scores[4];
    for (int i = 0; i < 4; ++i) {
        labels[i] = createLabel(Panel1, labelRects[i], QString());
        scores[i] = createInput(Panel1);
        placeControl(scores[i], inputRects[i]);
        scores[i]->raise(); // over the right end of the wide labels
    }
    Label1 = labels[0], Label2 = labels[1], Label3 = labels[2], Label4 = labels[3];
    txtInput1 = scores[0], txtInput2 = scores[1], txtInput3 = scores[2], txtInput4 = scores[3];

    RadioGroup1 = new RadioGroup(QString::fromLatin1(CriterionCaption),
                                 toStringList(CriterionItems, 7), CriterionDefault, Panel1);
    placeControl(RadioGroup1, RadioGroup1Rect);
}

void TfrmTemplate::createHiddenInputs() {
    txtInput5 = createInput(Panel1);
    txtInput6 = createInput(Panel1);
    txtInput7 = createInput(Panel1);
    txtinput8 = createInput(Panel1);
    Label5 = new QLabel(Panel1);
    Label6 = new QLabel(Panel1);
    Label7 = new QLabel(Panel1);
    Label8 = new QLabel(Panel1);
    for (QWidget* hidden : hiddenTemplateParts())
        hidden->hide();
}

void TfrmTemplate::createButtons() {
    pan1 = createPanel(this, pan1Rect, QFrame::Sunken);
    cmdCompute = createButton(this, cmdComputeRect, ComputeCaption, DefaultFontPixels);
    btnclearData = createButton(this, btnclearDataRect, ClearDataCaption, DefaultFontPixels);
    ExitBtn = createButton(this, ExitBtnRect, ExitCaption, DefaultFontPixels);
}

// Tab visits the score inputs, the criterion group, the differences group,
// the notes and the three buttons, then starts again. In a group Tab stops
// only on the selected item.
void TfrmTemplate::setTabChain() {
    // Every button of both groups is in the chain, although only one per group takes Tab, because
    // that one changes with the selection. With 7 and 2 items the chain has 4 + 7 + 2 + 4 = 17
    // widgets, linked by 16 calls.
    std::vector<QWidget*> chain = {txtInput1, txtInput2, txtInput3, txtInput4};
    for (const RadioGroup* group : {RadioGroup1, RadioGroup3})
        for (int i = 0; i < group->count(); ++i)
            chain.push_back(group->button(i));
    chain.insert(chain.end(), {memoComments, cmdCompute, btnclearData, ExitBtn});
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TfrmTemplate::connectHandlers() {
    for (NumericEdit* input : inputs()) {
        input->onKeyPress = [this](char key) { return txtInputKeyPress(key); };
        // input is captured by value, so each field passes itself to the shared handler rather
        // than whichever the loop reached last.
        input->onKeyUp = [this, input] { txtInputKeyUp(*input); };
    }
    memoComments->onKeyUp = [this](int key) { memoCommentsKeyUp(key); };
    memoComments->onEnter = [this] { memoCommentsEnter(); };
    memoComments->onExit = [this] { memoCommentsExit(); };
    // Connected before FormCreate() sets the description, so that its first text already decides
    // whether the scroll bar is shown.
    connect(DescripFld, &QPlainTextEdit::textChanged, this, &TfrmTemplate::DescripFldChange);
    connect(cmdCompute, &QPushButton::clicked, this, &TfrmTemplate::cmdComputeClick);
    connect(btnclearData, &QPushButton::clicked, this, &TfrmTemplate::btnclearDataClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TfrmTemplate::ExitBtnClick);
}

void TfrmTemplate::FormCreate() {
    memoComments->clear();
    for (NumericEdit* input : inputs())
        input->clear();
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    for (int i = 0; i < 4; ++i)
        scoreLabels()[i]->setText(QString::fromLatin1(ScoreFields[i].caption));
    LoadPreviousData();
    for (int i = 0; i < 4; ++i) {
        scoreInputs()[i]->setVisible(true);
        scoreLabels()[i]->setVisible(true);
    }
    for (QWidget* hidden : hiddenTemplateParts())
        hidden->setVisible(false);
}

// A worksheet with restored scores comes to the front for its caret.
void TfrmTemplate::FormShow() {
    if (DescripFld->document()->isEmpty())
        showDescription();
    if (!txtInput1->text().isEmpty()) {
        raise();
        activateWindow();
    }
    carryOut(WorksheetSession::shown(scoreTexts()));
}

void TfrmTemplate::btnclearDataClick() {
    carryOut(WorksheetSession::clearData());
}

void TfrmTemplate::ExitBtnClick() {
    askToExitProgram();
}

void TfrmTemplate::DescripFldChange() {
    DescripFld->setVerticalScrollBarPolicy(descriptionScrollBar(DescripFld->toPlainText()));
}

// Set as the window first shows, when the field has the size it shows at
// (a hidden field takes its size only then), and after the scroll bar the
// text needs: a text set earlier is laid out at the field's first size and
// again at the one it shows, and the whole of it shaped each time.
void TfrmTemplate::showDescription() {
    const QString text = QString::fromStdString(worksheetDescription());
    DescripFld->setVerticalScrollBarPolicy(descriptionScrollBar(text));
    DescripFld->setPlainText(text);
}

void TfrmTemplate::setNotesHeight(int height) {
    memoComments->resize(memoCommentsRect.width, height);
}

// Runs on key release, when the key has already changed the text. It only enlarges the field:
// deleting back to one line leaves it tall until memoCommentsExit().
void TfrmTemplate::memoCommentsKeyUp(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter || displayedLines(*memoComments).size() > 1)
        setNotesHeight(NotesExpandedHeight);
}

// Leaving the field has made it small again, so notes of more than one line need the room back on
// return.
void TfrmTemplate::memoCommentsEnter() {
    if (displayedLines(*memoComments).size() > 1)
        setNotesHeight(NotesExpandedHeight);
}

void TfrmTemplate::memoCommentsExit() {
    setNotesHeight(memoCommentsRect.height);
}

// The returned character goes back to the field that called; '\0' stands for a refused key, after
// the message has been shown.
char TfrmTemplate::txtInputKeyPress(char key) {
    const Result<char> filtered = FilterNumericKey(key);
    if (filtered.ok())
        return filtered.value();
    showMessage(filtered.failure());
    return '\0';
}

// A text that has grown past six characters keeps its first six, selected.
void TfrmTemplate::txtInputKeyUp(NumericEdit& input) {
    const QString text = input.text();
    if (text.size() <= MaxInputLength)
        return;
    // Only the message is taken from TruncateInput(); the text itself is cut below. "1234567"
    // becomes "123456", while a text of exactly six characters has already returned above.
    showMessage(TruncateInput(text.toStdString()).message);
    // Counted in characters, so that no character beyond ASCII is split.
    input.setText(text.left(MaxInputLength));
    input.selectAll();
}

// A paragraph that wraps gives several entries, so the result depends on the field's width and
// font as well as on the text. The strings are UTF-8.
std::vector<std::string> TfrmTemplate::notesLines() const {
    std::vector<std::string> lines;
    for (const QString& line : displayedLines(*memoComments))
        lines.push_back(line.toStdString());
    return lines;
}

void TfrmTemplate::centreOnScreen() {
    centreWindow(*this);
}

void TfrmTemplate::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising; the
    // focus then stays where the user left it.
    if (!e->spontaneous())
        FormShow();
}

// Closing the main window from its title bar ends the program at once.
void TfrmTemplate::closeEvent(QCloseEvent* e) {
    // Unlike the Exit button, this asks nothing, and it does not save the inputs. The explicit
    // quit ends the program even while another window is open.
    e->accept();
    QCoreApplication::quit();
}

// Each score input shows its number rewritten; reading stops at the first
// error, leaving that input and the ones after it empty.
void TfrmTemplate::LoadPreviousData() {
    // loadScores() returns at most four scores, which keeps the index below within scoreInputs().
    // If the third number cannot be read, two come back and the last two inputs stay empty.
    const std::vector<QString> scores = m_dataFile.loadScores();
    for (std::size_t i = 0; i < scores.size(); ++i)
        scoreInputs()[i]->setText(scores[i]);
}

ScoreTexts TfrmTemplate::scoreTexts() const {
    ScoreTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = scoreInputs()[i]->text().toStdString();
    return texts;
}
