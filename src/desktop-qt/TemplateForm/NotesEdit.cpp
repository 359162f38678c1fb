/*
 * Holds the notes to the core's limit as text is typed, composed or pasted, and reads the field
 * back as the lines it displays. The three input handlers ask fittingStart how much of the new
 * text may go in: a key press goes in whole or not at all, while composed and pasted text is cut
 * to the part that fits. Key releases and focus changes go to the base class first and then to the
 * window's callbacks, which may be left unset.
 */
#include "desktop-qt/TemplateForm/NotesEdit.h"

#include "core/input/NotesLimit.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

using namespace korvessa;

namespace {

// Focus changes that the window sees as entering or leaving the field; a
// popup menu or another window taking the focus for a while is neither.
bool movesFocusWithinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Whether the field would insert something for this key: Enter (alone or
// with Shift), or a printable character with any modifiers but exactly Ctrl
// or Ctrl+Shift, which are the shortcuts' (Alt, Meta, AltGr and Ctrl with a
// keypad key still type).
bool insertsText(const QKeyEvent& e) {
    const Qt::KeyboardModifiers modifiers = e.modifiers();
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)
        return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = e.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    // Format characters, such as the zero-width joiner, are not printable to isPrint, so they are
    // accepted before that test.
    if (first.category() == QChar::Other_Format)
        return true;
    const bool shortcut =
        modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    return first.isPrint() && !shortcut;
}

bool isShiftEnter(const QKeyEvent& e) {
    const bool enter = e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
    return enter && (e.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

void appendBlockLines(const QTextBlock& block, QAbstractTextDocumentLayout& layout,
                      QStringList& lines) {
    layout.blockBoundingRect(block); // lays the block out
    const QTextLayout* blockLayout = block.layout();
    const QString text = block.text();
    // A block without laid-out lines still gives one entry, so no paragraph drops out of the
    // result.
    if (!blockLayout || blockLayout->lineCount() == 0) {
        lines << text;
        return;
    }
    for (int i = 0; i < blockLayout->lineCount(); ++i) {
        const QTextLine line = blockLayout->lineAt(i);
        // The line's range counts from the start of the block. "one two three" wrapped after "two"
        // gives "one two " and "three".
        lines << text.mid(line.textStart(), line.textLength());
    }
}

} // namespace

QStringList displayedLines(const QPlainTextEdit& field) {
    QStringList lines;
    QTextDocument* document = field.document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        appendBlockLines(block, *layout, lines);
    // Only one empty line goes: "a" followed by two line ends gives "a" and one empty line. An
    // empty field gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

NotesEdit::NotesEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QString NotesEdit::fittingStart(const QString& inserted) const {
    QString kept = toPlainText();
    const QTextCursor cursor = textCursor();
    // The selection is about to be replaced, so its text must not use up room; otherwise a full
    // field would refuse even a replacement of equal length. With "abc" selected in "abcdef", only
    // "def" counts.
    kept.remove(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    const QByteArray bytes = inserted.toUtf8();
    // The fitting length is in UTF-8 bytes, not QString units, so the cut is made on the bytes and
    // then converted back.
    const std::size_t fitting = NotesFittingPrefix(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        NotesRoom(kept.toUtf8().toStdString()));
    return QString::fromUtf8(bytes.constData(), static_cast<qsizetype>(fitting));
}

void NotesEdit::keyPressEvent(QKeyEvent* e) {
    if (insertsText(*e)) {
        // Enter puts in a line end, whatever text the key event carries.
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const QString typed = enter ? QStringLiteral("\n") : e->text();
        // A shorter result means the text does not fit whole. The event is accepted without
        // reaching the base class, so nothing is inserted and the key is not passed on to the
        // parent widget.
        if (fittingStart(typed).size() < typed.size()) {
            e->accept();
            return;
        }
    }
    // Comes after the limit check, which covers Shift+Enter too, so the rewritten event needs no
    // check of its own.
    if (isShiftEnter(*e)) {
        // A line end like Enter's, not a break inside the line.
        QKeyEvent enter(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(),
                        e->isAutoRepeat(), static_cast<quint16>(e->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        // The base class saw only the local copy, so its verdict is carried back to the event Qt
        // is delivering.
        e->setAccepted(enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void NotesEdit::keyReleaseEvent(QKeyEvent* e) {
    QPlainTextEdit::keyReleaseEvent(e);
    if (!e->isAutoRepeat() && onKeyUp)
        onKeyUp(e->key());
}

void NotesEdit::inputMethodEvent(QInputMethodEvent* e) {
    // Only committed text is measured. While a character is still being composed the commit string
    // is empty, which always fits, and the event passes unchanged.
    const QString fitting = fittingStart(e->commitString());
    if (fitting.size() < e->commitString().size()) {
        // Rebuilt with the same preedit text, attributes and replacement range, so that only the
        // committed text gets shorter.
        QInputMethodEvent cut(e->preeditString(), e->attributes());
        cut.setCommitString(fitting, e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void NotesEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    const QByteArray pasted = source->text().toUtf8();
    // Line ends are made uniform before measuring, so that the limit is applied to the text as it
    // will be inserted.
    const QString text = QString::fromStdString(NotesWithLineEnds(
        std::string_view(pasted.constData(), static_cast<std::size_t>(pasted.size())), "\n"));
    const QString fitting = fittingStart(text);
    // Leaving here keeps the selected text, which inserting an empty string would delete.
    if (fitting.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(fitting);
    // textCursor returned a copy; setting it back puts the field's caret after the pasted text.
    setTextCursor(cursor);
    ensureCursorVisible();
}

void NotesEdit::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (movesFocusWithinWindow(e->reason()) && onEnter)
        onEnter();
}

void NotesEdit::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (movesFocusWithinWindow(e->reason()) && onExit)
        onExit();
}
