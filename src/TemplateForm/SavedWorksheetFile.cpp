// The saved worksheet file: the texts of the eight inputs, each followed by
// one blank, restored into the four score inputs at the next start.
#include "Metrics_Papers/Dialogs.h"
#include "Metrics_Papers/ModuleStrings.h"
#include "Metrics_Papers/SavedWorksheetFormat.h"
#include "TemplateForm/TemplateForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString dataFolderOverride;

void ReportFileError(const QFile& file) {
    dialogs().errorReport(file.errorString().toStdString() + ".");
}

bool WritePiece(QFile& file, const QByteArray& piece) {
    return file.write(piece) == piece.size() && file.flush();
}

// Where paths use backslashes the folder is the text before the last one
// ahead of the first ".exe"; elsewhere executables carry no ".exe" and the
// folder is the one the executable lies in.
QString ExecutableFolder() {
    if (QDir::separator() == QLatin1Char('\\')) {
        const QString path = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        return QString::fromStdString(GetExeFolder(path.toStdString()));
    }
    return QCoreApplication::applicationDirPath();
}

} // namespace

void TfrmTemplate::setDataFolder(const QString& folder) {
    dataFolderOverride = folder;
}

// A copy run from its build or a portable folder keeps its scores beside
// it; an installed copy whose folder it may not write uses the user's data
// folder for the program.
QString TfrmTemplate::DataFolderFor(const QString& executableFolder, bool writable) {
    if (writable)
        return executableFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TfrmTemplate::DataFolder() {
    if (!dataFolderOverride.isEmpty())
        return dataFolderOverride;
    const QString executableFolder = ExecutableFolder();
    return DataFolderFor(executableFolder, QFileInfo(executableFolder).isWritable());
}

QString TfrmTemplate::DataFilePath() {
    return DataFolder() + QLatin1Char('/') + QString::fromStdString(DataFileName);
}

// Each score input shows its number rewritten; reading stops at the first
// error, leaving that input and the ones after it empty.
void TfrmTemplate::LoadPreviousData() {
    QFile file(DataFilePath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        ReportFileError(file);
        return;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReportFileError(file);
        return;
    }
    file.close();
    const std::string bytes = content.toStdString();
    std::size_t position = 0;
    for (NumericEdit* input : scoreInputs()) {
        const SavedNumber number = ReadSavedNumber(bytes, position);
        if (!number.ok) {
            dialogs().errorReport(std::string(InvalidNumericInputText) + ".");
            return;
        }
        input->setText(QString::fromStdString(FormatGeneral6(number.value)));
    }
}

bool TfrmTemplate::SaveCurrentData() {
    const QString path = DataFilePath();
    if (QFile::exists(path))
        QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ReportFileError(file);
        return false;
    }
    for (const NumericEdit* input : inputs()) {
        if (!WritePiece(file, input->text().toUtf8() + ' ')) {
            ReportFileError(file);
            return false;
        }
    }
    file.close();
    return true;
}
