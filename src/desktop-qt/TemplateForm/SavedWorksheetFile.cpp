#include "desktop-qt/TemplateForm/SavedWorksheetFile.h"

#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"
#include "core/input/SavedWorksheetFormat.h"
#include "core/worksheet/WorksheetSession.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/FileErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>

using namespace korvessa;

namespace {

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

// Only a plain file is opened (a folder too, whose opening fails with the
// system's words), and only the most a saved worksheet file holds is read,
// so that a pipe, a device or a huge file cannot hold up the start.
std::vector<QString> SavedWorksheetFile::loadScores() const {
    const QFileInfo info(path());
    if (!info.exists())
        return {};
    if (!info.isDir()) {
        if (const auto problem =
                SavedWorksheetFileProblem(info.isFile(), static_cast<std::uint64_t>(info.size()))) {
            reportFileError(QString::fromStdString(*problem));
            return {};
        }
    }
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        reportFileError(file.errorString());
        return {};
    }
    const QByteArray content = file.read(static_cast<qint64>(SavedWorksheetMostBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        reportFileError(file.errorString());
        return {};
    }
    file.close();
    if (const auto problem =
            SavedWorksheetFileProblem(true, static_cast<std::uint64_t>(content.size()))) {
        reportFileError(QString::fromStdString(*problem));
        return {};
    }
    const RestoredWorksheet restored = WorksheetSession::restore(content.toStdString());
    if (restored.failure)
        showMessage(*restored.failure);
    std::vector<QString> scores;
    for (const std::string& score : restored.scores)
        scores.push_back(QString::fromStdString(score));
    return scores;
}

// The new content is written beside the file and takes its place once
// complete (QSaveFile), so that a save that fails leaves the old file whole.
// A link in the file's place is removed first, never followed: the save
// writes only in the folder of the file.
bool SavedWorksheetFile::save(const std::string& bytes) const {
    QDir().mkpath(m_folder);
    if (QFileInfo(path()).isSymLink()) {
        QFile link(path());
        if (!link.remove()) {
            reportFileError(link.errorString());
            return false;
        }
    }
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly)) {
        reportFileError(file.errorString());
        return false;
    }
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (!file.commit()) {
        reportFileError(file.errorString());
        return false;
    }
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
