// Typing into the score inputs: the key filter on every typed character, the
// six-character cut on key release, and select-all when the focus comes from
// the keyboard or the program.
#include "support/GuiTestMain.h"
#include "support/WorksheetFixture.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

// Sends key, input-method and mouse events to the score inputs and checks the text, the selection
// and the beeps and warnings that the fake dialogs record. typedCharacter(), which turns a key
// event into a character code, is tested first on its own; the key filter is then tested through
// the real widget. The filter acts on the press and the six-character cut on the release, so a
// test that looks at the state in between sends the two apart. Tests set the caret after the
// focus, because focus given by the program selects the whole text.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Both messages are compared in full, so a change of wording in the program has to be made here
// too.
constexpr const char* KeyFilterMessage = "INPUT ERROR\n\nEnter numeric data only.";
constexpr const char* LengthMessage = "Maximum length of input is 6 characters.";

// Rejected stands for a beep followed by one warning, with the text left alone; Accepted means
// that nothing is reported, even if the key changes no text.
enum class Outcome { Accepted, Rejected };

// Records what an input holds while a warning is on screen.
class InputWatchingDialogs : public FakeDialogs {
public:
    // Keeps a reference, so the input must outlive this object. The test passes the object to
    // nobody: creating it after the window is enough for later beeps and warnings to arrive in its
    // own m_events.
    explicit InputWatchingDialogs(const QLineEdit& input) : m_input(input) {}
    // The text is copied before the event is recorded, while the caller is still waiting for the
    // warning to return. This shows whether the cut comes before or after the message.
    void warning(const std::string& text) override {
        m_textDuringWarning = m_input.text();
        FakeDialogs::warning(text);
    }
    // Overwritten by every warning, so it holds the text seen at the latest one.
    QString m_textDuringWarning;

private:
    const QLineEdit& m_input;
};

} // namespace

// The macro must stand at global scope, after the complete enum, and so outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Outcome)

class NumericEditTest : public QObject {
    Q_OBJECT
private slots:
    void typedCharacterOfKey_data();
    void typedCharacterOfKey();
    void keyFilter_data();
    void keyFilter();
    void rejectedKeyDoesNotCopyCutOrPaste();
    void composedCharactersPassTheFilter_data();
    void composedCharactersPassTheFilter();
    void minusAndPointPassAnywhere();
    void seventhCharacterIsCutKeepingTheFirstSix();
    void exactlySixCharactersBringNoMessage();
    void longTextIsCutOnAnyKeyReleaseInItsOwnInput();
    void focusFromKeyboardOrProgramSelectsAll();
    void focusFromMouseDoesNotSelectAll();
};

// The last column is the character code, or -1 for a key that types nothing. Ctrl with a letter
// gives the letter's place in the alphabet (c = 3, v = 22, x = 24), whether the event carries the
// letter, the control code or no text.
void NumericEditTest::typedCharacterOfKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typed");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("digit") << int(Qt::Key_7) << none << "7" << int('7');
    QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << int('a');
    QTest::newRow("ctrl+c as letter") << int(Qt::Key_C) << ctrl << "c" << 3;
    QTest::newRow("ctrl+c as control code") << int(Qt::Key_C) << ctrl << "\x03" << 3;
    QTest::newRow("ctrl+v without text") << int(Qt::Key_V) << ctrl << "" << 22;
    QTest::newRow("ctrl+x") << int(Qt::Key_X) << ctrl << "x" << 24;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << 8;
    // The code comes from the key here, since the event has no text.
    QTest::newRow("tab without text") << int(Qt::Key_Tab) << none << "" << 9;
    QTest::newRow("return") << int(Qt::Key_Return) << none << "\r" << 13;
    // The key decides, not the text: "\x03" read as text would be the code of Ctrl+C, but the
    // result is 13, as for Return.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "\x03" << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << 27;
    QTest::newRow("latin-1 letter") << int(Qt::Key_Eacute) << none << "\u00e9" << 0xe9;
    // A character above 0xff becomes '?' rather than -1, so it counts as typed and can be refused.
    QTest::newRow("beyond latin-1") << int(Qt::Key_unknown) << none << "\u0130" << int('?');
    // Delete carries a text but counts as a key that types nothing, like the arrows.
    QTest::newRow("delete") << int(Qt::Key_Delete) << none << "\x7f" << -1;
    QTest::newRow("left arrow") << int(Qt::Key_Left) << none << "" << -1;
    QTest::newRow("home") << int(Qt::Key_Home) << none << "" << -1;
    QTest::newRow("shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << ""
                           << -1;
    QTest::newRow("ctrl alone") << int(Qt::Key_Control) << ctrl << "" << -1;
}

void NumericEditTest::typedCharacterOfKey() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, typed);
    // The event is built but not sent, so no window is needed.
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCOMPARE(typedCharacter(event), typed);
}

// By these rows digits, minus, point, Backspace, Tab and Enter pass, and so do keys that type
// nothing, such as arrows and Shift. Other characters are refused, including Escape and the codes
// of Ctrl+C, Ctrl+V and Ctrl+X.
void NumericEditTest::keyFilter_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text"); // the event's text; "(qtest)" lets Qt Test choose
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("after");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // A marker in the text column, not a text to send; keyFilter compares against it to pick the
    // way of sending.
    const QString qtest = QStringLiteral("(qtest)");
    // The input holds "12" with the caret at its end.
    QTest::newRow("letter a") << Qt::Key_A << none << qtest << Outcome::Rejected << "12";
    QTest::newRow("letter E") << Qt::Key_E << Qt::KeyboardModifiers(Qt::ShiftModifier) << qtest
                              << Outcome::Rejected << "12";
    QTest::newRow("blank") << Qt::Key_Space << none << qtest << Outcome::Rejected << "12";
    QTest::newRow("comma") << Qt::Key_Comma << none << qtest << Outcome::Rejected << "12";
    QTest::newRow("plus") << Qt::Key_Plus << none << qtest << Outcome::Rejected << "12";
    QTest::newRow("escape") << Qt::Key_Escape << none << qtest << Outcome::Rejected << "12";
    // The shortcuts come in two forms, with the text Qt Test chooses and with the bare control
    // code. Both must be refused alike.
    QTest::newRow("ctrl+c (test form)") << Qt::Key_C << ctrl << qtest << Outcome::Rejected << "12";
    QTest::newRow("ctrl+c (X form)") << Qt::Key_C << ctrl << "\x03" << Outcome::Rejected << "12";
    QTest::newRow("ctrl+v (test form)") << Qt::Key_V << ctrl << qtest << Outcome::Rejected << "12";
    QTest::newRow("ctrl+v (X form)") << Qt::Key_V << ctrl << "\x16" << Outcome::Rejected << "12";
    QTest::newRow("ctrl+x (test form)") << Qt::Key_X << ctrl << qtest << Outcome::Rejected << "12";
    QTest::newRow("ctrl+x (X form)") << Qt::Key_X << ctrl << "\x18" << Outcome::Rejected << "12";
    QTest::newRow("digit 0") << Qt::Key_0 << none << qtest << Outcome::Accepted << "120";
    QTest::newRow("digit 9") << Qt::Key_9 << none << qtest << Outcome::Accepted << "129";
    QTest::newRow("minus") << Qt::Key_Minus << none << qtest << Outcome::Accepted << "12-";
    QTest::newRow("point") << Qt::Key_Period << none << qtest << Outcome::Accepted << "12.";
    QTest::newRow("backspace") << Qt::Key_Backspace << none << qtest << Outcome::Accepted << "1";
    // Tab moves the focus on and leaves the text as it was; the filter must not report it.
    QTest::newRow("tab") << Qt::Key_Tab << none << qtest << Outcome::Accepted << "12";
    QTest::newRow("enter") << Qt::Key_Return << none << qtest << Outcome::Accepted << "12";
    QTest::newRow("keypad enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << qtest << Outcome::Accepted << "12";
    QTest::newRow("left arrow") << Qt::Key_Left << none << qtest << Outcome::Accepted << "12";
    // With the caret at the end there is nothing to delete, so the text stays "12" although the
    // key is accepted.
    QTest::newRow("delete") << Qt::Key_Delete << none << qtest << Outcome::Accepted << "12";
    QTest::newRow("home") << Qt::Key_Home << none << qtest << Outcome::Accepted << "12";
    QTest::newRow("shift") << Qt::Key_Shift << Qt::KeyboardModifiers(Qt::ShiftModifier) << qtest
                           << Outcome::Accepted << "12";
}

void NumericEditTest::keyFilter() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(Outcome, outcome);
    QFETCH(QString, after);
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput2->setText(QStringLiteral("12"));
    w.txtInput2->setFocus();
    // Must follow setFocus(), which selects the whole text. With "12" still selected a digit would
    // replace it: "0" would give "0" instead of "120".
    w.txtInput2->setCursorPosition(2);
    if (text == QLatin1String("(qtest)"))
        QTest::keyClick(w.txtInput2, key, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, w.txtInput2, key, text, modifiers);
    QCOMPARE(w.txtInput2->text(), after);
    if (outcome == Outcome::Rejected) {
        // Exactly two events, the beep before the warning. A third would mean that one key was
        // reported twice.
        QCOMPARE(f.m_dialogs.m_events.size(), size_t(2));
        QCOMPARE(f.m_dialogs.m_events[0].kind, FakeDialogs::Kind::Beep);
        QCOMPARE(f.m_dialogs.m_events[1].kind, FakeDialogs::Kind::Warning);
        QCOMPARE(f.m_dialogs.m_events[1].text, std::string(KeyFilterMessage));
    } else {
        QVERIFY(f.m_dialogs.m_events.empty());
    }
}

void NumericEditTest::rejectedKeyDoesNotCopyCutOrPaste() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // "77" on the clipboard and "100" selected in the input make each slip visible: a copy or cut
    // would change the clipboard, and a paste would replace the text.
    clipboard->setText(QStringLiteral("77"));
    w.txtInput1->setText(QStringLiteral("100"));
    w.txtInput1->setFocus();
    w.txtInput1->selectAll();
    QTest::keyClick(w.txtInput1, Qt::Key_C, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, w.txtInput1, Qt::Key_X, QStringLiteral("\x18"),
                        Qt::ControlModifier);
    QTest::keyClick(w.txtInput1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.txtInput1->text(), QStringLiteral("100"));
    QCOMPARE(clipboard->text(), QStringLiteral("77"));
    // One beep for each of the three shortcuts.
    QCOMPARE(f.m_dialogs.beeps(), 3);
}

// An input method commits text without a key press, so these characters reach the input by another
// way than in keyFilter and must meet the same rule.
void NumericEditTest::composedCharactersPassTheFilter_data() {
    QTest::addColumn<QString>("committed"); // by the input method, e.g. a dead key and a letter
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("rejections");
    QTest::newRow("accented letter") << QStringLiteral("\u00e9") << "12" << 1;
    QTest::newRow("beyond latin-1") << QStringLiteral("\u20ac") << "12" << 1;
    QTest::newRow("digit") << "5"
                           << "125" << 0;
    // The committed text is filtered character by character: "5" and "6" go in, the accented
    // letter between them is refused once, and "12" becomes "1256".
    QTest::newRow("mixed") << QStringLiteral("5\u00e96") << "1256" << 1;
}

void NumericEditTest::composedCharactersPassTheFilter() {
    QFETCH(QString, committed);
    QFETCH(QString, after);
    QFETCH(int, rejections);
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput2->setText(QStringLiteral("12"));
    w.txtInput2->setFocus();
    w.txtInput2->setCursorPosition(2);
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(w.txtInput2, &commit);
    QCOMPARE(w.txtInput2->text(), after);
    QCOMPARE(f.m_dialogs.beeps(), rejections);
    // Builds as many copies of the message as there are rejections; zero gives an empty list, so
    // accepted text must bring no warning.
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Warning),
             std::vector<std::string>(size_t(rejections), KeyFilterMessage));
}

// The filter judges single characters, not whether the text is a number. The five characters also
// stay below the length limit, so no message comes from there.
void NumericEditTest::minusAndPointPassAnywhere() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    QTest::keyClicks(w.txtInput3, QStringLiteral("--5.."));
    QCOMPARE(w.txtInput3->text(), QStringLiteral("--5.."));
    QVERIFY(f.m_dialogs.m_events.empty());
}

void NumericEditTest::seventhCharacterIsCutKeepingTheFirstSix() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput1->setText(QStringLiteral("123456"));
    w.txtInput1->setFocus();
    // Clears the selection made by setFocus() and puts the caret between "2" and "3", so that the
    // new digit lands inside the text.
    w.txtInput1->setCursorPosition(2);
    InputWatchingDialogs watching(*w.txtInput1);
    // Sent without the release, because the text may be too long for as long as the key is down.
    QTest::keyPress(w.txtInput1, Qt::Key_9);
    QCOMPARE(w.txtInput1->text(), QStringLiteral("1293456")); // until the key is released
    QVERIFY(watching.m_events.empty());
    QTest::keyRelease(w.txtInput1, Qt::Key_9);
    // The cut keeps the first six characters of "1293456", so the old "6" at the end is lost and
    // the new "9" stays.
    QCOMPARE(w.txtInput1->text(), QStringLiteral("129345"));
    // The whole text is left selected, so the next character typed replaces it.
    QCOMPARE(w.txtInput1->selectedText(), QStringLiteral("129345"));
    QCOMPARE(watching.m_events.size(), size_t(2));
    QCOMPARE(watching.m_events[0].kind, FakeDialogs::Kind::Beep);
    QCOMPARE(watching.m_events[1].kind, FakeDialogs::Kind::Warning);
    QCOMPARE(watching.m_events[1].text, std::string(LengthMessage));
    // Seven characters during the warning prove that the message comes first and the cut after it.
    QCOMPARE(watching.m_textDuringWarning, QStringLiteral("1293456"));
}

void NumericEditTest::exactlySixCharactersBringNoMessage() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    // The point counts as a character: "99.875" is exactly six.
    QTest::keyClicks(w.txtInput4, QStringLiteral("99.875"));
    QCOMPARE(w.txtInput4->text(), QStringLiteral("99.875"));
    QVERIFY(f.m_dialogs.m_events.empty());
    // Typed at the end, the seventh character is itself the one that is cut, so the text looks
    // unchanged.
    QTest::keyClick(w.txtInput4, Qt::Key_1);
    QCOMPARE(w.txtInput4->text(), QStringLiteral("99.875"));
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Warning),
             std::vector<std::string>{LengthMessage});
}

void NumericEditTest::longTextIsCutOnAnyKeyReleaseInItsOwnInput() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    // setText is not held to six characters, so an input can hold more until a key is released in
    // it.
    w.txtInput2->setText(QStringLiteral("1234567")); // pasted or restored, not typed
    w.txtInput1->setFocus();
    // A key release in txtInput1 checks txtInput1 alone; the long text next to it stays and
    // nothing is reported.
    QTest::keyClick(w.txtInput1, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(w.txtInput2->text(), QStringLiteral("1234567"));
    QVERIFY(f.m_dialogs.m_events.empty());

    w.txtInput2->setFocus();
    w.txtInput2->setCursorPosition(0);
    // The arrow types nothing and passes the filter, yet its release still brings the cut and the
    // message.
    QTest::keyClick(w.txtInput2, Qt::Key_Right);
    QCOMPARE(w.txtInput2->text(), QStringLiteral("123456"));
    QCOMPARE(w.txtInput2->selectedText(), QStringLiteral("123456"));
    QCOMPARE(f.m_dialogs.beeps(), 1);
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Warning),
             std::vector<std::string>{LengthMessage});
}

void NumericEditTest::focusFromKeyboardOrProgramSelectsAll() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput2->setText(QStringLiteral("95"));
    w.txtInput3->setText(QStringLiteral("110"));
    // Without a saved file the window starts in the first input, and the Tab keys below count on
    // that.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtInput1));
    QTest::keyClick(w.txtInput1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtInput2));
    QCOMPARE(w.txtInput2->selectedText(), QStringLiteral("95"));
    // Going back and forth checks that a second entry selects the text again, not just the first
    // one.
    QTest::keyClick(w.txtInput2, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(w.txtInput1, Qt::Key_Tab);
    QCOMPARE(w.txtInput2->selectedText(), QStringLiteral("95"));
    // Focus set by the program without a reason selects everything, as Tab does.
    w.txtInput3->setFocus();
    QCOMPARE(w.txtInput3->selectedText(), QStringLiteral("110"));
}

void NumericEditTest::focusFromMouseDoesNotSelectAll() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    w.txtInput3->setText(QStringLiteral("110"));
    // The point lies inside the input, so the click both gives the focus and places the caret;
    // selecting everything would undo the user's choice of place.
    QTest::mouseClick(w.txtInput3, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtInput3));
    QVERIFY(!w.txtInput3->hasSelectedText());
}

KORVESSA_GUI_TEST_MAIN(NumericEditTest)
#include "NumericEditTest.moc"
