/*
 * Turns key presses into single character codes and offers them to the onKeyPress callback, which
 * can discard a key before the line edit acts on it. The path starts in event(), which gets the
 * code from TypedCharacter and passes the event on to QLineEdit unless the callback answers '\0'.
 * Key releases are reported through onKeyUp once the edit has handled them.
 */
#include "TemplateForm/NumericEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// Differs from 0, with which the first two helpers say that the key is not theirs and the next one
// should try.
constexpr int NoCharacter = -1;
constexpr int UnrepresentableCharacter = '?';

// Keys whose character does not depend on the text the event carries.
int EditingKeyCharacter(int key) {
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
        return NoCharacter;
    default:
        return 0;
    }
}

bool HoldsControlOnly(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier));
}

int ControlLetterCharacter(const QKeyEvent& event) {
    const int key = event.key();
    if (!HoldsControlOnly(event.modifiers()))
        return 0;
    // Letters map to control codes 1 to 26: Ctrl+C gives 3 and Ctrl+V gives 22.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    return 0;
}

int TextCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return NoCharacter;
    const char16_t code = text.at(0).unicode();
    if (code == 0x7f)
        return NoCharacter;
    // The cast to char in event() would drop the high bits: U+0131 would pass as the digit '1'
    // (0x31).
    return code > 0xff ? UnrepresentableCharacter : static_cast<int>(code);
}

} // namespace

int TypedCharacter(const QKeyEvent& event) {
    if (const int editing = EditingKeyCharacter(event.key()))
        return editing;
    if (const int control = ControlLetterCharacter(event))
        return control;
    return TextCharacter(event);
}

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {}

void NumericEdit::focusAndSelectAll() {
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool NumericEdit::event(QEvent* e) {
    // Tab reaches the key-press handler too, before the focus moves on.
    if (e->type() == QEvent::KeyPress && onKeyPress) {
        const int typed = TypedCharacter(*static_cast<QKeyEvent*>(e));
        // Only '\0' matters in the answer; any other character lets the original event through
        // unchanged, not a replacement. Keys without a character skip the callback.
        if (typed != NoCharacter && onKeyPress(static_cast<char>(typed)) == '\0') {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void NumericEdit::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    // A held key repeats its release events; only the final one is reported.
    if (!e->isAutoRepeat() && onKeyUp)
        onKeyUp();
}

void NumericEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    // A mouse click keeps the caret where it was placed.
    default:
        break;
    }
}
