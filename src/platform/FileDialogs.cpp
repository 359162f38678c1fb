/*
 * Asks for a file name through the installed runner and writes files whole. The runner gets the
 * SaveFileDialog as read-only settings and returns a path; execute() alone stores it, and only if
 * it is not empty.
 */
#include "platform/FileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace {

class QtSaveDialogRunner final : public SaveDialogRunner {
public:
    QString run(QWidget* parent, const SaveFileDialog& settings) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(settings.filter);
        dialog.setDefaultSuffix(QString());
        dialog.setSizeGripEnabled(true);
        dialog.selectFile(settings.fileName);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
    }
};

} // namespace

SaveDialogRunner& SaveDialogRunner::fallback() {
    // Created at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static QtSaveDialogRunner qtRunner;
    return qtRunner;
}

bool SaveFileDialog::execute(QWidget* parent) {
    const QString chosen = Installed<SaveDialogRunner>::current().run(parent, *this);
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    QFile file(path);
    // Stops at the first step that fails, so the error text belongs to that step. The flush brings
    // out failures, such as a full disk, that buffered writing would hide. Opening already empties
    // an existing file, so its old contents are gone even if the write fails.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes) == bytes.size() && file.flush();
    if (!written)
        error = file.errorString();
    return written;
}
