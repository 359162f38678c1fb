/*
 * Runs the save dialog and writes files. SaveFileDialog::execute hands its settings to the
 * installed runner, by default the Qt one here, and copies the answer back only when a file was
 * chosen. The caller then passes the path and bytes to writeWholeFile.
 */
#include "desktop-qt/platform/FileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

using namespace korvessa;

namespace {

class QtSaveDialogRunner final : public SaveDialogRunner {
public:
    SaveDialogAnswer run(QWidget* parent, const SaveFileDialog& settings) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(settings.filter);
        dialog.setDefaultSuffix(QString());
        dialog.setSizeGripEnabled(true);
        if (!settings.selectedFilter.isEmpty())
            dialog.selectNameFilter(settings.selectedFilter);
        if (settings.addExtension) {
            // filterSelected reports only later changes, so the filter already selected is applied
            // by hand; the stored filter must therefore be restored before this.
            followFilterExtension(dialog, dialog.selectedNameFilter());
            QObject::connect(
                &dialog, &QFileDialog::filterSelected, &dialog,
                [&dialog](const QString& filter) { followFilterExtension(dialog, filter); });
        }
        dialog.selectFile(settings.fileName);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return {};
        return {chosen.first(), dialog.selectedNameFilter()};
    }

private:
    // A name typed without an extension gets the one of filter, such as
    // "png" for "PNG image (*.png)".
    static void followFilterExtension(QFileDialog& dialog, const QString& filter) {
        // Captures the first extension in the filter: "*.txt" gives "txt", while "*.*" does not
        // match and clears the suffix, leaving names as typed.
        static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
        const QRegularExpressionMatch match = extension.match(filter);
        dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : QString());
    }
};

} // namespace

SaveDialogRunner& SaveDialogRunner::fallback() {
    static QtSaveDialogRunner qtRunner;
    return qtRunner;
}

bool SaveFileDialog::execute(QWidget* parent) {
    const SaveDialogAnswer answer = Installed<SaveDialogRunner>::current().run(parent, *this);
    if (answer.fileName.isEmpty())
        return false;
    fileName = answer.fileName;
    selectedFilter = answer.filter;
    return true;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    QFile file(path);
    // Small writes may stay in QFile's buffer, so an error such as a full disk may show only at
    // the flush. Opening truncates the file, so a later failure does not bring the old contents
    // back.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes) == bytes.size() && file.flush();
    if (!written)
        error = file.errorString();
    return written;
}
