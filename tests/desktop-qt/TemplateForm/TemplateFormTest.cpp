// The worksheet window as it is created: captions, texts, geometry, fonts,
// option groups, tab order, and the Clear Data, Exit and close commands.
#include "core/common/MethodReference.h"
#include "support/GuiTestMain.h"
#include "support/WorksheetFixture.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace korvessa;

namespace {

// The description, assembled here on its own from its sentences.
QString expectedDescription() {
    // The text is compared whole, so the irregular spacing counts: two blanks between most
    // sentences, one before "Either" and "For each", and doubled blanks inside "percentage  of
    // the" and "individual  (using". The first three entries of MethodReference are joined by
    // single blanks and decoded as UTF-8, so a change to the reference changes the expected text
    // along with it.
    return QStringLiteral("This program accompanies the paper by ") +
           QString::fromUtf8(MethodReference[0]) + " " + QString::fromUtf8(MethodReference[1]) +
           " " + QString::fromUtf8(MethodReference[2]) +
           "  This program is designed to aid interpretation of an individual's WISC-IV Index "
           "scores."
           "  It estimates the percentage of the population expected to obtain a lower score "
           "than the individual on each Index."
           "  Users should select a criterion for an abnormally low score using the radio "
           "buttons in the bottom panel- the program will then report the number of abnormally "
           "low scores exhibited by the individual and an estimate of the percentage  of the "
           "normal population expected to exhibit this number or more of abnormally low scores."
           "  This latter estimate is based on the results from the Monte Carlo method developed "
           "in the above mentioned paper."
           "  The program also estimates the abnormality of DIFFERENCES among the individual's "
           "Index scores."
           "  Two options are available for the analysis of differences."
           " Either the analysis is based on pairwise comparisons of the Indices, or each index "
           "is compared to the individual's mean Index score."
           "  The desired option is selected using the topmost radio buttons."
           " For each comparison, the program reports the percentage of the normal population "
           "expected to obtain larger differences (regardless of the sign of the difference) "
           "than those exhibited by the individual."
           "  The program also reports the NUMBER of abnormal differences exhibited by the "
           "individual  (using the criterion previously selected by the user using the bottom "
           "radio buttons) and reports the percentage of the normal population expected to "
           "exhibit this number or more of abnormal differences.";
}

// Data rows can hold only a name, because the window does not exist yet when they are built; the
// test turns the name into a widget here once its own window is there. The table copies the
// window's pointers at the call, so it must be called after create() or createShown().
QWidget* controlByName(const TfrmTemplate& w, const QString& name) {
    const std::pair<QWidget*, const char*> controls[] = {
        {w.DescripFld, "DescripFld"},   {w.Panel3, "Panel3"},
        {w.lblComments, "lblComments"}, {w.memoComments, "memoComments"},
        {w.Panel1, "Panel1"},           {w.RadioGroup3, "RadioGroup3"},
        {w.Label1, "Label1"},           {w.txtInput1, "txtInput1"},
        {w.Label2, "Label2"},           {w.txtInput2, "txtInput2"},
        {w.Label3, "Label3"},           {w.txtInput3, "txtInput3"},
        {w.Label4, "Label4"},           {w.txtInput4, "txtInput4"},
        {w.RadioGroup1, "RadioGroup1"}, {w.pan1, "pan1"},
        {w.cmdCompute, "cmdCompute"},   {w.btnclearData, "btnclearData"},
        {w.ExitBtn, "ExitBtn"},
    };
    // Names must match exactly, including case: "btnclearData" is found, "btnClearData" is not.
    for (const auto& [control, controlName] : controls)
        if (name == QLatin1String(controlName))
            return control;
    // Callers that dereference the result check it first, so a misspelled name in a data row fails
    // that row instead of crashing the run.
    return nullptr;
}

// The widget's real type decides where its caption is read: text() for labels and push buttons,
// title() for group boxes, which is how both option groups are reached.
QString captionOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    // A readable marker that equals no expected caption, so a row naming a control of another type
    // fails and says why.
    return QStringLiteral("(no caption)");
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a matching _data function
// once for each row. The cases share no members: each builds its own WorksheetFixture and takes a
// window from it, hidden from create() or visible from createShown(). The check macros return from
// the slot at the first failure, so later lines may rely on what earlier checks established.
class TemplateFormTest : public QObject {
    Q_OBJECT
private slots:
    void windowHasFixedSizeTitleAndButtons();
    void captions_data();
    void captions();
    void geometry_data();
    void geometry();
    void descriptionIsExactAndScrolls();
    void descriptionScrollBarFollowsLength_data();
    void descriptionScrollBarFollowsLength();
    void fontsResolve();
    void captionsFitTheirControls();
    void optionGroupsHoldTheirItemsAndDefaults();
    void hiddenInputsExistEmptyAndHidden();
    void notesFieldLiesOverThePanels();
    void tabVisitsControlsInOrder();
    void accessibleNames_data();
    void accessibleNames();
    void clearDataEmptiesFieldsAndNotesAndDeletesFile();
    void clearDataWithoutFileShowsNothing();
    void enterPressesOnlyTheFocusedButton();
    void exitAnsweredNoChangesNothing();
    void exitAnsweredYesEndsTheProgram();
    void closingFromTitleBarEndsTheProgramAtOnce();
};

void TemplateFormTest::windowHasFixedSizeTitleAndButtons() {
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    QCOMPARE(w.windowTitle(), QStringLiteral("Korvessa.EXE: Analysis of WISC-IV Index Scores"));
    // Size, minimum and maximum must agree: equal limits are what keep the user from resizing the
    // window, and the absolute rectangles in geometry_data() fit only this size.
    QCOMPARE(w.size(), QSize(792, 573));
    QCOMPARE(w.minimumSize(), QSize(792, 573));
    QCOMPARE(w.maximumSize(), QSize(792, 573));
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.isWindow());
    // Creating the window must not show it; that is left to the caller, and createShown() serves
    // the cases that need it on screen.
    QVERIFY(!w.isVisible());
}

void TemplateFormTest::captions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::newRow("lblComments") << "lblComments"
                                 << "User's Notes:";
    QTest::newRow("Label1") << "Label1"
                            << "Verbal Comprehension Index score:";
    QTest::newRow("Label2") << "Label2"
                            << "Perceptual Reasoning Index score:";
    QTest::newRow("Label3") << "Label3"
                            << "Working Memory Index score:";
    QTest::newRow("Label4") << "Label4"
                            << "Processing Speed Index score:";
    QTest::newRow("RadioGroup3") << "RadioGroup3"
                                 << "Base analysis of differences on...";
    QTest::newRow("RadioGroup1")
        << "RadioGroup1"
        << "An abnormally low score (and abnormally large score difference) is defined as being "
           "exhibited by less than...";
    QTest::newRow("cmdCompute") << "cmdCompute"
                                << "Compute";
    // The blank at the end belongs to the visible caption. The accessible name of the same button
    // is expected without it, so the two must not be made equal.
    QTest::newRow("btnclearData (trailing blank)") << "btnclearData"
                                                   << "Clear Data ";
    QTest::newRow("ExitBtn") << "ExitBtn"
                             << "Exit";
}

void TemplateFormTest::captions() {
    QFETCH(QString, control);
    QFETCH(QString, caption);
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    QWidget* widget = controlByName(w, control);
    // Must come before captionOf(), which would turn a null widget into the "(no caption)" text
    // and hide the wrong name.
    QVERIFY(widget);
    QCOMPARE(captionOf(widget), caption);
}

// Each rectangle is relative to the parent named in its row, not to the window. Label1, for
// example, sits at (360, 12) in Panel1, which itself starts at (12, 143), so in the window it is
// at (372, 155) if no frame shifts it.
void TemplateFormTest::geometry_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("DescripFld") << "DescripFld"
                                << "window" << QRect(12, 7, 768, 94);
    QTest::newRow("Panel3") << "Panel3"
                            << "window" << QRect(12, 106, 768, 33);
    QTest::newRow("lblComments") << "lblComments"
                                 << "Panel3" << QRect(6, 8, 89, 16);
    // The notes field belongs to the window although it is drawn across Panel3: its rows 110 to
    // 134 fall within the panel's 106 to 138. As a child of Panel3 it would need other coordinates
    // and would be clipped at the panel's edge.
    QTest::newRow("memoComments") << "memoComments"
                                  << "window" << QRect(112, 110, 666, 25);
    QTest::newRow("Panel1") << "Panel1"
                            << "window" << QRect(12, 143, 768, 346);
    QTest::newRow("RadioGroup3") << "RadioGroup3"
                                 << "Panel1" << QRect(16, 8, 329, 97);
    QTest::newRow("Label1") << "Label1"
                            << "Panel1" << QRect(360, 12, 353, 16);
    // Label1 runs from 360 up to 713 and so reaches 17 pixels under this field, which starts at
    // 696.
    QTest::newRow("txtInput1") << "txtInput1"
                               << "Panel1" << QRect(696, 8, 56, 24);
    QTest::newRow("Label2") << "Label2"
                            << "Panel1" << QRect(360, 52, 369, 16);
    QTest::newRow("txtInput2") << "txtInput2"
                               << "Panel1" << QRect(696, 48, 56, 24);
    QTest::newRow("Label3") << "Label3"
                            << "Panel1" << QRect(360, 92, 361, 16);
    QTest::newRow("txtInput3") << "txtInput3"
                               << "Panel1" << QRect(696, 88, 56, 24);
    QTest::newRow("Label4") << "Label4"
                            << "Panel1" << QRect(360, 132, 321, 16);
    QTest::newRow("txtInput4") << "txtInput4"
                               << "Panel1" << QRect(696, 128, 56, 24);
    QTest::newRow("RadioGroup1") << "RadioGroup1"
                                 << "Panel1" << QRect(16, 160, 737, 177);
    // The three buttons below are siblings of pan1, not its children, so their rectangles use
    // window coordinates: rows 506 to 542 inside the panel's 500 to 548.
    QTest::newRow("pan1") << "pan1"
                          << "window" << QRect(12, 500, 768, 49);
    QTest::newRow("cmdCompute") << "cmdCompute"
                                << "window" << QRect(28, 506, 165, 37);
    QTest::newRow("btnclearData") << "btnclearData"
                                  << "window" << QRect(220, 506, 161, 37);
    QTest::newRow("ExitBtn") << "ExitBtn"
                             << "window" << QRect(603, 506, 161, 37);
}

void TemplateFormTest::geometry() {
    QFETCH(QString, control);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    WorksheetFixture f;
    // The window has to be shown, because isVisible() is false for every child of a hidden window.
    TfrmTemplate& w = f.createShown();
    QWidget* widget = controlByName(w, control);
    QVERIFY(widget);
    // "window" is a reserved word in the parent column; other values are looked up like control
    // names.
    QWidget* expectedParent = parent == QLatin1String("window") ? &w : controlByName(w, parent);
    QCOMPARE(widget->parentWidget(), expectedParent);
    QCOMPARE(widget->geometry(), rect);
    QVERIFY(widget->isVisible());
}

void TemplateFormTest::descriptionIsExactAndScrolls() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    QCOMPARE(w.DescripFld->toPlainText(), expectedDescription());
    QVERIFY(w.DescripFld->isReadOnly());
    QCOMPARE(w.DescripFld->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Without the Tab flag the read-only text stays out of the keyboard round that
    // tabVisitsControlsInOrder() expects.
    QVERIFY(!(w.DescripFld->focusPolicy() & Qt::TabFocus));
    QCOMPARE(w.DescripFld->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(w.DescripFld->verticalScrollBar()->isVisible());
    // The box takes the window's button colour as its background, so it looks like part of the
    // form and not like a field to type in.
    QCOMPARE(w.DescripFld->palette().color(QPalette::Base), w.palette().color(QPalette::Button));
}

// The rows stand on both sides of the limit: 550 characters still go without a scroll bar, 551
// bring it in. The length alone decides, not whether the text fits the box.
void TemplateFormTest::descriptionScrollBarFollowsLength_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("550 characters") << 550 << false;
    QTest::newRow("551 characters") << 551 << true;
}

void TemplateFormTest::descriptionScrollBarFollowsLength() {
    QFETCH(int, length);
    QFETCH(bool, scrollBar);
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    // Replacing the text is enough to update the policy; the window is never shown here. The
    // policy is therefore compared, since the bar's own visibility would say nothing in a hidden
    // window.
    w.DescripFld->setPlainText(QString(length, QLatin1Char('x')));
    QCOMPARE(w.DescripFld->verticalScrollBarPolicy(),
             scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TemplateFormTest::fontsResolve() {
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    // QFontInfo describes the font that was really matched, while QFont only repeats what was
    // requested. The result thus depends on the fonts installed where the test runs, and a missing
    // family shows up here as a different name.
    const QFontInfo notes(w.memoComments->font());
    QCOMPARE(notes.family(), QStringLiteral("Liberation Mono")); // metric twin of Courier New
    QCOMPARE(notes.pixelSize(), 12);
    QVERIFY(!notes.bold());
    QVERIFY(notes.fixedPitch());

    const QFontInfo window(w.font());
    QCOMPARE(window.pixelSize(), 13);
    QVERIFY(!window.bold());
    QVERIFY(!window.fixedPitch());
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it from pointers to different classes.
    for (QWidget* regular : {static_cast<QWidget*>(w.Label1), static_cast<QWidget*>(w.RadioGroup1),
                             static_cast<QWidget*>(w.RadioGroup3)})
        QVERIFY(!QFontInfo(regular->font()).bold());
    for (QWidget* bold :
         {static_cast<QWidget*>(w.lblComments), static_cast<QWidget*>(w.txtInput1),
          static_cast<QWidget*>(w.txtInput4), static_cast<QWidget*>(w.cmdCompute),
          static_cast<QWidget*>(w.btnclearData), static_cast<QWidget*>(w.ExitBtn)}) {
        // The class name in the message tells which kind of control failed; the bare condition
        // would look the same for all six.
        QVERIFY2(QFontInfo(bold->font()).bold(), bold->metaObject()->className());
        QCOMPARE(QFontInfo(bold->font()).pixelSize(), 13);
    }
}

void TemplateFormTest::captionsFitTheirControls() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    for (QLabel* label : {w.lblComments, w.Label1, w.Label2, w.Label3, w.Label4}) {
        // A score label has room only up to the input that covers its right end: 696 - 360 = 336
        // pixels, although Label1 is 353 wide. The four inputs share the same x, so txtInput1 can
        // stand for all of them. The notes label has nothing over it here and may use its full
        // width.
        const int room = label == w.lblComments ? label->width() : w.txtInput1->x() - label->x();
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= room,
                 qPrintable(label->text()));
    }
    for (RadioGroup* group : {w.RadioGroup1, w.RadioGroup3}) {
        QVERIFY2(group->fontMetrics().horizontalAdvance(group->title()) < group->width(),
                 qPrintable(group->title()));
        for (int i = 0; i < group->count(); ++i) {
            QRadioButton* item = group->button(i);
            // The size hint includes the round indicator and its spacing, which the width of the
            // text alone would leave out.
            QVERIFY2(item->sizeHint().width() <= item->width(), qPrintable(item->text()));
            QVERIFY2(item->sizeHint().height() <= item->height(), qPrintable(item->text()));
            // An item may fit its own text and still stick out of the group, so its whole
            // rectangle must lie inside the frame.
            QVERIFY(group->contentsRect().contains(item->geometry()));
        }
    }
}

void TemplateFormTest::optionGroupsHoldTheirItemsAndDefaults() {
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    const QStringList criteria = {
        "25% of normal population", "15.87% of normal population (corresponds to one SD)",
        "15% of normal population", "10% of normal population",
        "5% of normal population",  "2% of normal population",
        "1% of normal population"};
    const QStringList bases = {"Pairwise comparisons of Indices",
                               "Comparison to individuals' mean Index score"};
    // Comparing the counts first keeps button(i) within range in the loop and also catches a
    // surplus item, which the loop would not notice.
    QCOMPARE(w.RadioGroup1->count(), criteria.size());
    for (int i = 0; i < criteria.size(); ++i)
        QCOMPARE(w.RadioGroup1->button(i)->text(), criteria[i]);
    QCOMPARE(w.RadioGroup3->count(), bases.size());
    for (int i = 0; i < bases.size(); ++i)
        QCOMPARE(w.RadioGroup3->button(i)->text(), bases[i]);
    // Indexes count from 0, so 4 is the 5% criterion and 1 is the comparison with the mean.
    QCOMPARE(w.RadioGroup1->itemIndex(), 4);
    QCOMPARE(w.RadioGroup3->itemIndex(), 1);

    // One group is changed by a click and the other by setItemIndex(), so both ways of choosing
    // are seen to move the index: 4 to 6 here, and 1 to 0 below.
    w.RadioGroup1->button(6)->click();
    QCOMPARE(w.RadioGroup1->itemIndex(), 6);
    QCOMPARE(w.RadioGroup3->itemIndex(), 1); // the groups are independent
    w.RadioGroup3->setItemIndex(0);
    QCOMPARE(w.RadioGroup3->itemIndex(), 0);
    QCOMPARE(w.RadioGroup1->itemIndex(), 6);
}

void TemplateFormTest::hiddenInputsExistEmptyAndHidden() {
    WorksheetFixture f;
    // Only in a shown window does an invisible child mean that the child itself is hidden.
    TfrmTemplate& w = f.createShown();
    for (NumericEdit* hidden : {w.txtInput5, w.txtInput6, w.txtInput7, w.txtinput8}) {
        QVERIFY(hidden);
        QVERIFY(!hidden->isVisible());
        QVERIFY(hidden->text().isEmpty());
    }
    for (QLabel* hidden : {w.Label5, w.Label6, w.Label7, w.Label8})
        QVERIFY(!hidden->isVisible());
    for (NumericEdit* score : w.scoreInputs())
        QVERIFY(score->isVisible());
}

void TemplateFormTest::notesFieldLiesOverThePanels() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    // childAt() takes window coordinates and returns the deepest visible child there. Inside a
    // text edit that is normally its viewport and not the edit itself, hence the ancestor check.
    const auto notesAt = [&w](QPoint point) {
        QWidget* child = w.childAt(point);
        return child == w.memoComments || w.memoComments->isAncestorOf(child);
    };
    const QPoint overPanel3(400, 120);
    const QPoint overPanel1(400, 160); // below the field while it is 25 high
    QVERIFY(notesAt(overPanel3));
    QVERIFY(!notesAt(overPanel1));
    // The field starts at y = 110. With a height of 25 it ends before 135 and misses the point at
    // y = 160; with 70 it reaches to 180 and covers it. The notes must then win over Panel1 and
    // over the input inside it, which proves the stacking order and not just the position.
    w.memoComments->resize(666, 70);
    QVERIFY(notesAt(overPanel1));
    QVERIFY(notesAt(w.txtInput1->mapTo(&w, QPoint(10, 10))));
    // The score inputs lie over the right end of their wide labels.
    w.memoComments->resize(666, 25);
    QCOMPARE(w.Panel1->childAt(w.txtInput1->geometry().center()),
             static_cast<QWidget*>(w.txtInput1));
}

void TemplateFormTest::tabVisitsControlsInOrder() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    // Fixes the starting point: ten Tabs from txtInput1 must lead through the other nine stops and
    // back to it.
    QCOMPARE(focusedControl(w), QStringLiteral("txtInput1"));
    const QStringList expected = {"txtInput2",   "txtInput3",    "txtInput4",  "RadioGroup1",
                                  "RadioGroup3", "memoComments", "cmdCompute", "btnclearData",
                                  "ExitBtn",     "txtInput1"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // The key goes to whatever holds the focus at that moment. Inside a group that is a radio
        // button, which focusedControl() is expected to report under the group's name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl(w);
        // A group is entered on its selected item.
        if (auto* item = qobject_cast<QRadioButton*>(QApplication::focusWidget()))
            QVERIFY2(item->isChecked(), qPrintable(item->text()));
    }
    QCOMPARE(visited, expected);
    QStringList back;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Prepending turns the backward walk round, so it can be compared with the forward list.
        back.prepend(focusedControl(w));
        if (auto* item = qobject_cast<QRadioButton*>(QApplication::focusWidget()))
            QVERIFY2(item->isChecked(), qPrintable(item->text()));
    }
    // Walking back from txtInput1 meets ExitBtn first and txtInput1 last, so the reversed list
    // begins with txtInput1. Moving the last entry of expected, at index 9, to the front gives
    // that same order.
    QCOMPARE(back, expected.mid(9) + expected.mid(0, 9));
    // Passing through the groups by keyboard must not alter the choice, and leaving empty score
    // fields must not raise a dialog.
    QCOMPARE(w.RadioGroup1->itemIndex(), 4);
    QCOMPARE(w.RadioGroup3->itemIndex(), 1);
    QVERIFY(f.m_dialogs.m_events.empty());
    QVERIFY(w.memoComments->toPlainText().isEmpty()); // Tab inserted nothing
}

// What a screen reader speaks, read back through Qt's accessibility
// interface: the caption beside each field and its range, the option
// groups' captions, the description box's name, Clear Data without the
// blank that ends its caption, and the worksheet itself as a window. A
// score field names its label as its label for assistive tools too.
void TemplateFormTest::accessibleNames_data() {
    QTest::addColumn<QString>("control"); // empty: the worksheet
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("label");
    // Kept as an int because the role column is one; the role is converted back the same way in
    // the comparison.
    const int edit = QAccessible::EditableText;
    QTest::newRow("txtInput1") << "txtInput1"
                               << "Verbal Comprehension Index score:"
                               << "45 to 155" << edit << "Label1";
    QTest::newRow("txtInput2") << "txtInput2"
                               << "Perceptual Reasoning Index score:"
                               << "45 to 155" << edit << "Label2";
    QTest::newRow("txtInput3") << "txtInput3"
                               << "Working Memory Index score:"
                               << "50 to 150" << edit << "Label3";
    QTest::newRow("txtInput4") << "txtInput4"
                               << "Processing Speed Index score:"
                               << "50 to 150" << edit << "Label4";
    QTest::newRow("memoComments") << "memoComments"
                                  << "User's Notes:" << QString() << edit << QString();
    QTest::newRow("RadioGroup1")
        << "RadioGroup1"
        << "An abnormally low score (and abnormally large score difference) is defined as being "
           "exhibited by less than..."
        << QString() << int(QAccessible::Grouping) << QString();
    QTest::newRow("RadioGroup3") << "RadioGroup3"
                                 << "Base analysis of differences on..." << QString()
                                 << int(QAccessible::Grouping) << QString();
    QTest::newRow("DescripFld") << "DescripFld"
                                << "Description" << QString() << edit << QString();
    QTest::newRow("btnclearData") << "btnclearData"
                                  << "Clear Data" << QString() << int(QAccessible::Button)
                                  << QString();
    QTest::newRow("worksheet") << QString() << "Korvessa.EXE: Analysis of WISC-IV Index Scores"
                               << QString() << int(QAccessible::Window) << QString();
}

void TemplateFormTest::accessibleNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(int, role);
    QFETCH(QString, label);
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    QWidget* widget = control.isEmpty() ? &w : controlByName(w, control);
    // Qt owns the returned interface and keeps it in its own cache, so the test must not delete
    // it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QCOMPARE(int(accessible->role()), role);
    // An empty label column ends the row here: nothing is claimed about label relations for those
    // controls.
    if (label.isEmpty())
        return;
    // Each entry pairs an interface with its relation. Exactly one is required, so first() is
    // valid, and its object must be the very label widget and not one with equal text.
    const auto labelledBy = accessible->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first->object(), static_cast<QObject*>(controlByName(w, label)));
}

void TemplateFormTest::clearDataEmptiesFieldsAndNotesAndDeletesFile() {
    WorksheetFixture f;
    // Must be written before the window is created, which is when the scores are read into the
    // four fields.
    f.writeDataFile("100 95 110 87     ");
    TfrmTemplate& w = f.createShown();
    // Shows that the file was really loaded; otherwise the empty fields checked later would prove
    // nothing.
    QCOMPARE(w.txtInput4->text(), QStringLiteral("87"));
    w.memoComments->setPlainText(QStringLiteral("a note"));
    // Both choices differ from the defaults 4 and 1, so the checks after the click can tell
    // options left alone from options reset.
    w.RadioGroup1->setItemIndex(2);
    w.RadioGroup3->setItemIndex(0);
    QTest::mouseClick(w.btnclearData, Qt::LeftButton);
    for (NumericEdit* input : w.inputs())
        QVERIFY(input->text().isEmpty());
    QVERIFY(w.memoComments->toPlainText().isEmpty());
    QVERIFY(!QFile::exists(f.dataFile()));
    QCOMPARE(focusedControl(w), QStringLiteral("txtInput1"));
    QCOMPARE(w.RadioGroup1->itemIndex(), 2);
    QCOMPARE(w.RadioGroup3->itemIndex(), 0);
    QVERIFY(f.m_dialogs.m_events.empty());

    // The next start shows empty score fields.
    TfrmTemplate& restarted = f.create();
    for (NumericEdit* input : restarted.scoreInputs())
        QVERIFY(input->text().isEmpty());
}

void TemplateFormTest::clearDataWithoutFileShowsNothing() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput2->setText(QStringLiteral("95"));
    // Called directly, without a mouse click. No data file was written beforehand, and failing to
    // find one to delete must not be reported to the user.
    w.btnclearDataClick();
    QVERIFY(w.txtInput2->text().isEmpty());
    QVERIFY(f.m_dialogs.m_events.empty());
    QVERIFY(!QFile::exists(f.dataFile()));
}

void TemplateFormTest::enterPressesOnlyTheFocusedButton() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    QTest::keyClick(w.txtInput1, Qt::Key_Return);
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QVERIFY(f.m_dialogs.m_events.empty()); // no default button took the key
    // The same key now has to reach the button through its focus, and exactly one question must be
    // recorded.
    w.ExitBtn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.ExitBtn, Qt::Key_Return);
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Confirm),
             std::vector<std::string>{"Exit from program?"});
}

void TemplateFormTest::exitAnsweredNoChangesNothing() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput1->setText(QStringLiteral("100"));
    w.memoComments->setPlainText(QStringLiteral("note"));
    // The scripted answer must be in place before the click, because the fake dialog replies with
    // it at once and no one is there to respond.
    f.m_dialogs.m_answers = {false};
    // An exit code of the test's own: had the program quit by itself, exec() would have returned a
    // different value, such as the 0 expected when the answer is yes.
    constexpr int NobodyQuit = 7;
    // The click waits in a zero timer until the event loop runs, since a request to quit made
    // before exec() would have no effect. The second timer then ends the loop after 300 ms,
    // because a refused exit leaves nothing else to stop it.
    QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.ExitBtn, Qt::LeftButton); });
    QTimer::singleShot(300, &w, [] { QCoreApplication::exit(NobodyQuit); });
    QCOMPARE(QCoreApplication::exec(), NobodyQuit);
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Confirm),
             std::vector<std::string>{"Exit from program?"});
    QVERIFY(w.isVisible());
    QCOMPARE(w.txtInput1->text(), QStringLiteral("100"));
    QCOMPARE(w.memoComments->toPlainText(), QStringLiteral("note"));
}

void TemplateFormTest::exitAnsweredYesEndsTheProgram() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput1->setText(QStringLiteral("100"));
    f.m_dialogs.m_answers = {true};
    QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.ExitBtn, Qt::LeftButton); });
    // A time limit: if the program fails to end, the loop stops after 5 seconds with 99 and the
    // comparison with 0 fails, instead of the test hanging.
    QTimer::singleShot(5000, &w, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Confirm),
             std::vector<std::string>{"Exit from program?"});
    // A score was entered above, so there was something that could have been saved.
    QVERIFY(!QFile::exists(f.dataFile())); // ending saves nothing
}

void TemplateFormTest::closingFromTitleBarEndsTheProgramAtOnce() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    // close() sends the window the same close event as its title bar button. No answer is
    // scripted, because this way out must not ask.
    QTimer::singleShot(0, &w, [&] { w.close(); });
    QTimer::singleShot(5000, &w, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(f.m_dialogs.m_events.empty()); // no confirmation
}

// The class is declared in a .cpp file, so the code generated for Q_OBJECT has to be included
// below, after the full class definition.
KORVESSA_GUI_TEST_MAIN(TemplateFormTest)
#include "TemplateFormTest.moc"
