// The save-file dialog of the results window and the writing of the results
// file, as a thin layer over Qt. Tests install their own SaveDialogRunner
// (see Seam.h) so that no modal window ever waits for a user.
#pragma once

#include "core/common/Seam.h"

#include <QString>

#include <utility>

class QWidget;

// The settings of a save-file dialog and the file chosen last. fileName is
// offered when the dialog opens; after an accepted run it holds the chosen
// file (full path), so the next run offers that file again.
struct SaveFileDialog {
    QString fileName = QStringLiteral("results.txt");
    // One file-type filter, or several separated by ";;".
    QString filter = QStringLiteral("*.txt");
    // The filter picked when the dialog was last accepted, offered again;
    // empty until then (the first filter is offered).
    QString selectedFilter;
    // Whether a name typed without an extension gets the picked filter's
    // (before the dialog asks about overwriting); otherwise it is used as
    // typed.
    bool addExtension = false;

    // Runs the dialog through the installed runner: true with fileName and
    // selectedFilter set to the user's choice, false when the user cancelled
    // (both unchanged).
    bool execute(QWidget* parent);
};

// What the user chose in a save dialog: an empty fileName when cancelled.
struct SaveDialogAnswer {
    SaveDialogAnswer(QString chosenFile = QString(), QString pickedFilter = QString())
        : fileName(std::move(chosenFile)), filter(std::move(pickedFilter)) {}
    QString fileName;
    QString filter;
};

// Shows a save-file dialog for a SaveFileDialog. The program uses Qt's file
// dialog: save mode, the filters, asks before overwriting, adds an extension
// only when the SaveFileDialog asks for it, resizable, the platform's default
// folder and title.
class SaveDialogRunner {
public:
    virtual ~SaveDialogRunner() = default;
    // The chosen file's path and the filter picked, or an empty path when
    // cancelled.
    virtual SaveDialogAnswer run(QWidget* parent, const SaveFileDialog& dialog) = 0;

    // Used until another is installed: Qt's file dialog.
    static SaveDialogRunner& fallback();
};

// Replaces the file at path with bytes. On failure returns false and sets
// error to the system's description of it (without a full stop).
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& error);
