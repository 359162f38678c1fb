#include "desktop-qt/TemplateForm/NotesEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Characters that break a line in pasted or dropped text, each taken as a
// line end of its own: carriage return, line and paragraph separator.
constexpr char16_t OtherLineBreaks[] = {u'\r', u'\u2028', u'\u2029'};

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
    if (!blockLayout || blockLayout->lineCount() == 0) {
        lines << text;
        return;
    }
    for (int i = 0; i < blockLayout->lineCount(); ++i) {
        const QTextLine line = blockLayout->lineAt(i);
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
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

NotesEdit::NotesEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), m_maxLength(maxLength) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int NotesEdit::room() const {
    const int length = document()->characterCount() - 1; // without the final paragraph mark
    const int selected = textCursor().selectionEnd() - textCursor().selectionStart();
    return m_maxLength - (length - selected);
}

void NotesEdit::keyPressEvent(QKeyEvent* e) {
    if (insertsText(*e) && room() < 1) {
        e->accept();
        return;
    }
    if (isShiftEnter(*e)) {
        // A line end like Enter's, not a break inside the line.
        QKeyEvent enter(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(),
                        e->isAutoRepeat(), static_cast<quint16>(e->count()));
        QPlainTextEdit::keyPressEvent(&enter);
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
    const int allowed = std::max(0, room());
    if (e->commitString().size() > allowed) {
        QInputMethodEvent cut(e->preeditString(), e->attributes());
        cut.setCommitString(e->commitString().left(allowed), e->replacementStart(),
                            e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void NotesEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    const int allowed = room();
    if (allowed <= 0)
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const char16_t lineBreak : OtherLineBreaks)
        text.replace(QChar(lineBreak), QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    cursor.insertText(text.left(allowed));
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
