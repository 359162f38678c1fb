// The multi-line notes field: word wrap, the core's notes limit (a line end
// counts as two) for typing and pasting alike, Tab moves the focus on, and its key releases and
// focus changes are reported to the window.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

// The lines of a multi-line field as it displays them: a line that the
// field wraps counts as several (each keeps its trailing blank), and an
// empty last line is not counted. The field wraps at its real width only
// once it has been shown.
QStringList displayedLines(const QPlainTextEdit& field);

class NotesEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NotesEdit(QWidget* parent = nullptr);

    std::function<void(int key)> onKeyUp;
    std::function<void()> onEnter;
    std::function<void()> onExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // The start of inserted that the notes limit lets in place of the
    // selection.
    QString fittingStart(const QString& inserted) const;
};
