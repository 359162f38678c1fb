// The notes field: its lines as displayed, its height on key release, enter
// and exit, its 250-character limit for typing and pasting (a line end counts
// as two), and Tab.
#include "support/GuiTestMain.h"
#include "support/WorksheetFixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>

// Drives the notes field of a real worksheet window with synthesized keys, clipboard contents and
// drag events, then checks its text, displayed lines and height. Every test builds its own
// WorksheetFixture and shows a fresh window, so no text carries over; the clipboard is shared by
// the whole process, so a test that pastes sets it first. Slots ending in _data fill a table, and
// the slot of the same name fetches one row of it per run. Tests of the height enter through
// enterNotes and leave through leaveNotes, because the height depends on the focus as well as on
// the text.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Expected height in pixels while the focus is elsewhere, and after entry as long as one displayed
// line is enough.
constexpr int Collapsed = 25;
// Expected height in pixels once a line end or wrapping gives more than one line. It lasts until
// the focus leaves, even if the text gets shorter.
constexpr int Expanded = 70;

// Puts the caret into the notes as the Tab key does.
void enterNotes(TfrmTemplate& w) {
    // The reason is given because a plain setFocus() reports Qt::OtherFocusReason, which is not
    // what the Tab key produces.
    w.memoComments->setFocus(Qt::TabFocusReason);
    // The tests send keys straight to the widget, with or without focus, so a failed entry would
    // otherwise show up later as a puzzling height.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.memoComments));
}

// Tab out of the notes; as on a real keyboard, the key is released where
// the focus has gone.
void leaveNotes(TfrmTemplate& w) {
    // Press and release are sent apart because the press already moves the focus. keyClick would
    // send the release to the notes as well, and the notes adjust their height on key release.
    QTest::keyPress(w.memoComments, Qt::Key_Tab);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    // The Compute button follows the notes in the tab order.
    QCOMPARE(focusedControl(w), QStringLiteral("cmdCompute"));
}

} // namespace

// Qt Test finds the tests through the meta-object: it runs the private slots in the order declared
// here and calls a slot ending in _data just to get the rows for its partner. A new test that is
// not declared among these slots does not run.
class NotesEditTest : public QObject {
    Q_OBJECT
private slots:
    void displayedLinesOfText_data();
    void displayedLinesOfText();
    void wrappedLineCountsAsSeveral();
    void enterExpandsAtOnceOtherKeysDoNot();
    void leavingShrinksAndEnteringWithSeveralLinesExpands();
    void releasingAKeyNeverShrinks();
    void lineBreaksAreLineEndsWhateverTheirRoute_data();
    void lineBreaksAreLineEndsWhateverTheirRoute();
    void wrappingExpandsOnTheNextKeyRelease();
    void typingStopsAt250Characters();
    void aLineEndCountsAsTwo();
    void pastedLineEndsCountAsTwo();
    void noKeyTypesPastTheLimit_data();
    void noKeyTypesPastTheLimit();
    void shortcutsStillWorkAtTheLimit();
    void pastingIsCutTo250Characters_data();
    void pastingIsCutTo250Characters();
    void droppedTextIsCutTo250Characters();
    void tabMovesOnWithoutInsertingATab();
};

// An empty last line is dropped from the count. "a\nb\n" has three blocks but gives two lines;
// "\n" has two empty blocks and gives one empty line; the empty text has one empty block and gives
// none.
void NotesEditTest::displayedLinesOfText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one line") << "a note" << QStringList{"a note"};
    QTest::newRow("empty last line not counted") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("empty line inside counts") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("only a line end") << "\n" << QStringList{""};
    QTest::newRow("blanks kept") << "  x  " << QStringList{"  x  "};
}

// The test helper displayedLines and the window's own notesLines() must agree on every row. The
// first returns QStrings and the second std::strings, hence the conversion before the second
// comparison.
void NotesEditTest::displayedLinesOfText() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.memoComments->setPlainText(text);
    QCOMPARE(displayedLines(*w.memoComments), lines);
    std::vector<std::string> expected;
    for (const QString& line : lines)
        expected.push_back(line.toStdString());
    QCOMPARE(w.notesLines(), expected);
}

void NotesEditTest::wrappedLineCountsAsSeveral() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    const QString text = QString(QStringLiteral("word ")).repeated(40).trimmed(); // 199 chars
    w.memoComments->setPlainText(text);
    const QStringList lines = displayedLines(*w.memoComments);
    // The exact number of lines depends on the font and the field's width, so the test asks for
    // two or more.
    QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
    // Joining without a separator must give back the text: wrapping drops nothing, and the blank
    // at a break stays at the end of its line.
    QCOMPARE(lines.join(QString()), text);
    // The last line is left out, since trimmed() took away the blank after the final word.
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines[i].endsWith(QLatin1String("word ")), qPrintable(lines[i])); // at a word
    // Widths are measured without the blank at the end of a line, which may reach past the edge
    // without being seen.
    const int visibleWidth = w.memoComments->viewport()->width();
    for (const QString& line : lines)
        QVERIFY(w.memoComments->fontMetrics().horizontalAdvance(line.trimmed()) <= visibleWidth);
}

// Return expands the field although displayedLines still reports one line, so the height cannot
// rest on that count alone. Letters that stay on one line leave the height as it is.
void NotesEditTest::enterExpandsAtOnceOtherKeysDoNot() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    QCOMPARE(w.memoComments->height(), Collapsed);
    QTest::keyClicks(w.memoComments, QStringLiteral("one line"));
    QCOMPARE(w.memoComments->height(), Collapsed);
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QCOMPARE(w.memoComments->toPlainText(), QStringLiteral("one line\n"));
    QCOMPARE(displayedLines(*w.memoComments).size(), 1); // the new line is still empty
    QCOMPARE(w.memoComments->height(), Expanded);
    // Position and width are the same as in the collapsed field, which the next test expects at
    // QRect(112, 110, 666, 25).
    QCOMPARE(w.memoComments->geometry(), QRect(112, 110, 666, Expanded));
}

// Leaving collapses the field whatever it holds; entering looks at the displayed lines again and
// expands for two or more, before any key is typed.
void NotesEditTest::leavingShrinksAndEnteringWithSeveralLinesExpands() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    QTest::keyClicks(w.memoComments, QStringLiteral("first"));
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QTest::keyClicks(w.memoComments, QStringLiteral("second"));
    QCOMPARE(w.memoComments->height(), Expanded);
    leaveNotes(w);
    QCOMPARE(w.memoComments->geometry(), QRect(112, 110, 666, Collapsed));
    enterNotes(w);
    QCOMPARE(w.memoComments->height(), Expanded);
    leaveNotes(w);

    // The text is set while the focus is on the button. "single\n" counts as one displayed line
    // because its empty last line is dropped, so entry leaves the field low, whereas typing Return
    // after "single" would have expanded it.
    w.memoComments->setPlainText(QStringLiteral("single\n"));
    enterNotes(w);
    QCOMPARE(w.memoComments->height(), Collapsed);
}

void NotesEditTest::releasingAKeyNeverShrinks() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    QTest::keyClicks(w.memoComments, QStringLiteral("a"));
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QTest::keyClicks(w.memoComments, QStringLiteral("b"));
    QCOMPARE(w.memoComments->height(), Expanded);
    // The first Backspace removes "b" and the second joins the two lines. One line is left, yet
    // the height stays: a key release can raise it, and leaving the field lowers it.
    QTest::keyClick(w.memoComments, Qt::Key_Backspace);
    QTest::keyClick(w.memoComments, Qt::Key_Backspace);
    QCOMPARE(w.memoComments->toPlainText(), QStringLiteral("a"));
    QCOMPARE(w.memoComments->height(), Expanded);
}

void NotesEditTest::lineBreaksAreLineEndsWhateverTheirRoute_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("enter") << "enter";
    QTest::newRow("shift+enter") << "shift+enter";
    QTest::newRow("pasted line separator") << "paste";
}

// Every way of breaking a line gives a line end of its own, so the report
// gets two plain lines and no separator character.
void NotesEditTest::lineBreaksAreLineEndsWhateverTheirRoute() {
    QFETCH(QString, route);
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    QTest::keyClicks(w.memoComments, QStringLiteral("ab"));
    if (route == QLatin1String("paste")) {
        // U+2028 is a line separator and U+2029 a paragraph separator. Pasted after "ab" they give
        // "abx", "y" and a new empty line, where "cd" is typed below.
        QGuiApplication::clipboard()->setText(QStringLiteral("x\u2028y\u2029"));
        // This route has no key event of its own. The letters typed after it supply the key
        // release on which the height is checked.
        w.memoComments->paste();
    } else {
        // By default a QPlainTextEdit answers Shift+Return with U+2028, a soft break inside the
        // same block. Here it must act like plain Return.
        const Qt::KeyboardModifiers modifiers =
            route == QLatin1String("shift+enter") ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(w.memoComments, Qt::Key_Return, modifiers);
    }
    QTest::keyClicks(w.memoComments, QStringLiteral("cd"));
    const QStringList expected =
        route == QLatin1String("paste") ? QStringList{"abx", "y", "cd"} : QStringList{"ab", "cd"};
    QCOMPARE(displayedLines(*w.memoComments), expected);
    // A soft break would keep both parts in one block, so the block count proves that the line
    // ends are real ones.
    QCOMPARE(w.memoComments->document()->blockCount(), int(expected.size()));
    QCOMPARE(w.memoComments->height(), Expanded);
}

// The height is compared after every full click, so it must change on the release of the very key
// that makes the text wrap, neither earlier nor later.
void NotesEditTest::wrappingExpandsOnTheNextKeyRelease() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    bool wrapped = false;
    // The bound ends the loop if the text never wraps, and QVERIFY(wrapped) then fails. It is
    // below 250, so the length limit cannot stop the typing first.
    for (int i = 0; i < 200 && !wrapped; ++i) {
        QTest::keyClick(w.memoComments, Qt::Key_X);
        wrapped = displayedLines(*w.memoComments).size() > 1;
        QCOMPARE(w.memoComments->height(), wrapped ? Expanded : Collapsed);
    }
    QVERIFY(wrapped);
    // Wrapping belongs to the display and puts no line end into the text.
    QVERIFY(!w.memoComments->toPlainText().contains(QLatin1Char('\n')));
}

void NotesEditTest::typingStopsAt250Characters() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    // The last 10 of the 260 letters are dropped one by one as they are typed.
    QTest::keyClicks(w.memoComments, QString(260, QLatin1Char('n')));
    QCOMPARE(w.memoComments->toPlainText(), QString(250, QLatin1Char('n')));
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QCOMPARE(w.memoComments->toPlainText().size(), 250);

    // A character typed over a selection replaces it.
    QTextCursor cursor = w.memoComments->textCursor();
    // Selecting the first letter frees one place, so the replacement fits: 250 - 1 + 1 = 250.
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    w.memoComments->setTextCursor(cursor);
    QTest::keyClick(w.memoComments, Qt::Key_Y);
    QCOMPARE(w.memoComments->toPlainText(), QStringLiteral("y") + QString(249, QLatin1Char('n')));
    // The limit works silently, with no beep and no warning, unlike the limit of the score inputs.
    QVERIFY(f.m_dialogs.m_events.empty());
}

// 248 letters and Enter fill the field, as on the worksheet's own platform;
// after 249 letters Enter no longer fits.
void NotesEditTest::aLineEndCountsAsTwo() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    QTest::keyClicks(w.memoComments, QString(248, QLatin1Char('n')));
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    // 248 + 2 = 250, so the field is full although toPlainText() returns 249 characters: the line
    // end is one character there but counts as two against the limit.
    QCOMPARE(w.memoComments->toPlainText(), QString(248, QLatin1Char('n')) + QStringLiteral("\n"));
    QTest::keyClicks(w.memoComments, QStringLiteral("xy"));
    QCOMPARE(w.memoComments->toPlainText(), QString(248, QLatin1Char('n')) + QStringLiteral("\n"));

    w.memoComments->clear();
    // With 249 letters one place is free. That is too little for a line end by either Return or
    // Shift+Return, but enough for the "x" of "xy".
    QTest::keyClicks(w.memoComments, QString(249, QLatin1Char('n')));
    QTest::keyClick(w.memoComments, Qt::Key_Return);
    QTest::keyClick(w.memoComments, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(w.memoComments->toPlainText(), QString(249, QLatin1Char('n')));
    QTest::keyClicks(w.memoComments, QStringLiteral("xy"));
    QCOMPARE(w.memoComments->toPlainText(), QString(249, QLatin1Char('n')) + QStringLiteral("x"));
    QVERIFY(f.m_dialogs.m_events.empty());
}

// With room for four: "x", a line end and "y"; the next line end does not
// fit, and nothing after it goes in.
void NotesEditTest::pastedLineEndsCountAsTwo() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.memoComments->setPlainText(QString(246, QLatin1Char('a')));
    enterNotes(w);
    // setPlainText leaves the caret at the start, so it has to be moved for the paste to append.
    w.memoComments->moveCursor(QTextCursor::End);
    // "\r\n" is one line end and costs two, so 1 + 2 + 1 = 4 fills the room. Counted as two line
    // ends it would cost four and shut out "y". The lone "\r" is a line end too.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\rz"));
    QTest::keyClick(w.memoComments, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.memoComments->toPlainText(),
             QString(246, QLatin1Char('a')) + QStringLiteral("x\ny"));
}

// The rows pair a key with the text its event carries. Several modifiers usually mark a shortcut,
// but the event still brings a printable character.
void NotesEditTest::noKeyTypesPastTheLimit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << int(Qt::Key_Q) << Qt::KeyboardModifiers() << "q";
    QTest::newRow("shift+letter") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << "Q";
    QTest::newRow("alt+letter") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << "q";
    QTest::newRow("meta+letter") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::MetaModifier)
                                 << "q";
    // AltGr can arrive as Ctrl+Alt, so a limit that let every Ctrl combination through as a
    // shortcut would let this character in.
    QTest::newRow("ctrl+alt (AltGr) symbol")
        << int(Qt::Key_At) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << "@";
    QTest::newRow("ctrl+keypad digit")
        << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier) << "5";
    QTest::newRow("enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "\r";
    QTest::newRow("shift+enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << "\r";
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "\r";
}

// A key typed into a full field inserts nothing, whatever modifier it comes
// with.
void NotesEditTest::noKeyTypesPastTheLimit() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    const QString full(250, QLatin1Char('n'));
    w.memoComments->setPlainText(full);
    enterNotes(w);
    w.memoComments->moveCursor(QTextCursor::End);
    // sendKeyEvent takes the event's text from the table; keyClick would choose the text itself.
    QTest::sendKeyEvent(QTest::Click, w.memoComments, Qt::Key(key), text, modifiers);
    QCOMPARE(w.memoComments->toPlainText(), full);
}

// The limit holds back typed text alone. Select-all and cut insert nothing, so they must still
// reach the full field.
void NotesEditTest::shortcutsStillWorkAtTheLimit() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.memoComments->setPlainText(QString(250, QLatin1Char('n')));
    enterNotes(w);
    QTest::keyClick(w.memoComments, Qt::Key_A, Qt::ControlModifier);
    // Checked before the cut, because Ctrl+X without a selection would leave both the text and the
    // clipboard unchanged.
    QCOMPARE(w.memoComments->textCursor().selectedText().size(), 250);
    QTest::keyClick(w.memoComments, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(w.memoComments->toPlainText().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text().size(), 250);
}

// The expected value is min(pasted, 250 - before + selected). In the last row 250 - 10 leaves 240
// letters, so 10 of the 15 pasted ones go in.
void NotesEditTest::pastingIsCutTo250Characters_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("pasted");
    QTest::addColumn<int>("kept"); // how many of the pasted characters go in
    QTest::newRow("into empty, too long") << 0 << 0 << 300 << 250;
    QTest::newRow("into empty, fits") << 0 << 0 << 250 << 250;
    QTest::newRow("partly full") << 240 << 0 << 20 << 10;
    QTest::newRow("full") << 250 << 0 << 5 << 0;
    QTest::newRow("over a selection") << 250 << 10 << 15 << 10;
}

void NotesEditTest::pastingIsCutTo250Characters() {
    QFETCH(int, before);
    QFETCH(int, selected);
    QFETCH(int, pasted);
    QFETCH(int, kept);
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.memoComments->setPlainText(QString(before, QLatin1Char('a')));
    enterNotes(w);
    QTextCursor cursor = w.memoComments->textCursor();
    // The anchor goes to the start of the selection and the caret to the end of the text. With
    // selected = 0 both fall together and leave a bare caret at the end.
    cursor.setPosition(before - selected);
    cursor.setPosition(before, QTextCursor::KeepAnchor);
    w.memoComments->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QString(pasted, QLatin1Char('p')));
    QTest::keyClick(w.memoComments, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.memoComments->toPlainText(),
             QString(before - selected, QLatin1Char('a')) + QString(kept, QLatin1Char('p')));

    // The context menu's paste goes the same way.
    w.memoComments->selectAll();
    // The clipboard still holds the same text, and with everything selected all 250 places are
    // free: 300 pasted characters give 250, and 20 give 20, whatever was there before.
    w.memoComments->paste();
    QCOMPARE(w.memoComments->toPlainText().size(), std::min(pasted, 250));
}

void NotesEditTest::droppedTextIsCutTo250Characters() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.memoComments->setPlainText(QString(245, QLatin1Char('a')));
    QMimeData dragged;
    dragged.setText(QString(20, QLatin1Char('d')));
    // A scroll area such as QPlainTextEdit receives drag and drop events on its viewport, and
    // their positions are in the viewport's coordinates.
    QWidget* target = w.memoComments->viewport();
    // The drop point is the caret's place. The checks below count characters and do not depend on
    // where the text lands.
    const QPoint end = w.memoComments->cursorRect(w.memoComments->textCursor()).center();
    // Enter, move and drop follow in the order of a real drag, all with the same data, which lives
    // on the stack until the test ends.
    QDragEnterEvent enter(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    const QString text = w.memoComments->toPlainText();
    QCOMPARE(text.size(), 250);
    // 245 letters leave room for 5 of the 20 dragged ones.
    QCOMPARE(text.count(QLatin1Char('d')), 5);
}

// leaveNotes checks that the focus moved on; the comparison after it proves that the key left no
// tab character behind.
void NotesEditTest::tabMovesOnWithoutInsertingATab() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    enterNotes(w);
    QTest::keyClicks(w.memoComments, QStringLiteral("note"));
    leaveNotes(w);
    QCOMPARE(w.memoComments->toPlainText(), QStringLiteral("note"));
}

KORVESSA_GUI_TEST_MAIN(NotesEditTest)
#include "NotesEditTest.moc"
