#include "desktop-qt/TemplateForm/SavedWorksheetFile.h"

#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"
#include "core/input/SavedWorksheetFormat.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/FileErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

using namespace korvessa;

namespace {

constexpr int SavedScores = 4;

// Each text reaches the system before the next is written, so that a save
// that fails part way leaves the texts written before the failure in the
// file; one write of the whole would lose them.
bool writePiece(QFile& file, const QByteArray& piece) {
    return file.write(piece) == piece.size() && file.flush();
}

// Where paths use backslashes the folder is the text before the last one
// ahead of the first ".exe"; elsewhere executables carry no ".exe" and the
// folder is the one the executable lies in.
QString executableFolder() {
    if (QDir::separator() == QLatin1Char('\\')) {
        const QString path = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        return QString::fromStdString(GetExeFolder(path.toStdString()));
    }
    return QCoreApplication::applicationDirPath();
}

} // namespace

SavedWorksheetFile::SavedWorksheetFile(QString folder) : m_folder(std::move(folder)) {}

QString SavedWorksheetFile::path() const {
    return m_folder + QLatin1Char('/') + QString::fromStdString(DataFileName);
}

std::vector<QString> SavedWorksheetFile::loadScores() const {
    QFile file(path());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        reportFileError(file.errorString());
        return {};
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reportFileError(file.errorString());
        return {};
    }
    file.close();
    const std::string bytes = content.toStdString();
    std::size_t position = 0;
    std::vector<QString> scores;
    for (int i = 0; i < SavedScores; ++i) {
        const SavedNumber number = ReadSavedNumber(bytes, position);
        if (!number.ok) {
            dialogs().errorReport(std::string(InvalidNumericInputText) + ".");
            break;
        }
        scores.push_back(QString::fromStdString(FormatGeneral6(number.value)));
    }
    return scores;
}

bool SavedWorksheetFile::save(const std::array<QString, 8>& texts) const {
    remove();
    QDir().mkpath(m_folder);
    QFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportFileError(file.errorString());
        return false;
    }
    for (const QString& text : texts) {
        if (!writePiece(file, text.toUtf8() + ' ')) {
            reportFileError(file.errorString());
            return false;
        }
    }
    file.close();
    return true;
}

void SavedWorksheetFile::remove() const {
    QFile::remove(path()); // false, and nothing done, when there is none
}

// A copy run from its build or a portable folder keeps its scores beside
// it. An installed copy uses the user's data folder for the program: one
// whose folder it may not write, and one in the folder the program is
// installed to even when it may write there (root), since a user's file in
// a system folder outlives the package that put the program there.
QString dataFolderFor(const QString& folder, bool writable, const QString& installFolder) {
    if (writable && QDir::cleanPath(folder) != QDir::cleanPath(installFolder))
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString worksheetDataFolder() {
    const QString folder = executableFolder();
    const QFileInfo installFolder(QString::fromUtf8(InstalledProgramFolder));
    return dataFolderFor(folder, QFileInfo(folder).isWritable(),
                         installFolder.exists() ? installFolder.canonicalFilePath()
                                                : installFolder.filePath());
}
