// The save-file dialog of the results window and the writing of the results
// file, as a thin layer over Qt. Tests install their own SaveDialogRunner
// (see Seam.h) so that no modal window ever waits for a user.
#pragma once

#include "Metrics_Papers/Seam.h"

#include <QString>

class QWidget;

// The settings of a save-file dialog and the file chosen last. fileName is
// offered when the dialog opens; after an accepted run it holds the chosen
// file (full path), so the next run offers that file again.
struct SaveFileDialog {
    QString fileName = QStringLiteral("results.txt");
    QString filter = QStringLiteral("*.txt");

    // Runs the dialog through the installed runner: true with fileName set to
    // the chosen file, false when the user cancelled (fileName unchanged).
    bool execute(QWidget* parent);
};

// Shows a save-file dialog for a SaveFileDialog. The program uses Qt's file
// dialog: save mode, the filter, asks before overwriting, adds no extension,
// resizable, the platform's default folder and title.
class SaveDialogRunner {
public:
    virtual ~SaveDialogRunner() = default;
    // Returns the chosen file's path, or an empty string when cancelled.
    virtual QString run(QWidget* parent, const SaveFileDialog& dialog) = 0;

    // Used until another is installed: Qt's file dialog.
    static SaveDialogRunner& fallback();
};

// Replaces the file at path with bytes. On failure returns false and sets
// error to the system's description of it (without a full stop).
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& error);
