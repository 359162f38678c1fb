// The single-line score input: every key press that types a character, and
// every character an input method commits, is offered to a key-press handler
// first, every key release is reported, and the whole text is selected when
// the input gets the focus from the keyboard or from the program.
#pragma once

#include <QLineEdit>
#include <functional>

class QKeyEvent;

// The character code (0 to 255) that a key press types, as the desktop's
// key-press event reports it: printable text, Backspace 8, Tab 9, Enter 13,
// Escape 27, and the control codes of Ctrl+letter (Ctrl+C is 3) whether the
// event carries them as text or as a letter with the Control modifier.
// Characters beyond 255 are typed as "?". -1 for keys that type nothing
// (arrows, Delete, Home, End, Shift, function keys).
int typedCharacter(const QKeyEvent& event);

class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    // Called with each typed character; returning '\0' discards the key.
    std::function<char(char)> onKeyPress;
    // Called after each key release (auto-repeats excluded).
    std::function<void()> onKeyUp;

    // Puts the focus here and selects the whole text, as the program does
    // when it moves the caret into an input.
    void focusAndSelectAll();

protected:
    bool event(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};
