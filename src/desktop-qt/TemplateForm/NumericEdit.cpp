#include "desktop-qt/TemplateForm/NumericEdit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

constexpr int NoCharacter = -1;
constexpr int UnrepresentableCharacter = '?';

// Keys whose character does not depend on the text the event carries.
int editingKeyCharacter(int key) {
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

bool holdsControlOnly(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier));
}

int controlLetterCharacter(const QKeyEvent& event) {
    const int key = event.key();
    if (!holdsControlOnly(event.modifiers()))
        return 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    return 0;
}

// The 8-bit code of a character; one beyond 255 is typed as "?".
int characterCode(char32_t character) {
    return character > 0xff ? UnrepresentableCharacter : static_cast<int>(character);
}

int textCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return NoCharacter;
    const char16_t code = text.at(0).unicode();
    if (code == 0x7f)
        return NoCharacter;
    return characterCode(code);
}

} // namespace

int typedCharacter(const QKeyEvent& event) {
    if (const int editing = editingKeyCharacter(event.key()))
        return editing;
    if (const int control = controlLetterCharacter(event))
        return control;
    return textCharacter(event);
}

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {}

void NumericEdit::focusAndSelectAll() {
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool NumericEdit::event(QEvent* e) {
    // Tab reaches the key-press handler too, before the focus moves on.
    if (e->type() == QEvent::KeyPress && onKeyPress) {
        const int typed = typedCharacter(*static_cast<QKeyEvent*>(e));
        if (typed != NoCharacter && onKeyPress(static_cast<char>(typed)) == '\0') {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

// A character composed from several keys (a dead key and a letter, say)
// arrives committed by the input method rather than as a key press; each
// one passes the key-press handler all the same.
void NumericEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (!onKeyPress || e->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QList<char32_t> kept;
    for (const char32_t character : e->commitString().toUcs4())
        if (onKeyPress(static_cast<char>(characterCode(character))) != '\0')
            kept.push_back(character);
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    if (!kept.isEmpty())
        filtered.setCommitString(QString::fromUcs4(kept.constData(), kept.size()),
                                 e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void NumericEdit::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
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
    default:
        break;
    }
}
