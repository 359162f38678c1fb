#include "desktop-win32/TemplateForm/SavedWorksheetFile.h"

#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"
#include "core/input/SavedWorksheetFormat.h"
#include "core/worksheet/WorksheetSession.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Files.h"
#include "desktop-win32/platform/Text.h"

#include <algorithm>

using namespace korvessa;

std::wstring SavedWorksheetFile::path() const {
    return m_folder + L"\\" + widen(DataFileName);
}

// Only a plain file is read, and only the most a saved worksheet file holds
// (one byte more, to tell a longer one), so that a device such as NUL or a
// huge file cannot hold up the start.
std::vector<std::string> SavedWorksheetFile::loadScores(HWND owner) const {
    if (!fileExists(path()))
        return {};
    const Result<FileStart> start = readFileStart(path(), SavedWorksheetMostBytes + 1);
    if (!start.ok()) {
        showMessage(owner, start.failure());
        return {};
    }
    const FileStart& file = start.value();
    const std::uint64_t size = std::max<std::uint64_t>(file.size, file.bytes.size());
    if (const auto problem = SavedWorksheetFileProblem(file.plain, size)) {
        showErrorReport(owner, *problem + ".");
        return {};
    }
    RestoredWorksheet restored = WorksheetSession::restore(file.bytes);
    if (restored.failure)
        showMessage(owner, *restored.failure);
    return std::move(restored.scores);
}

// The new content takes the old file's place only once complete, so that a
// save that fails leaves the old file whole.
bool SavedWorksheetFile::save(HWND owner, const std::string& bytes) const {
    const Result<void> outcome = replaceFile(path(), bytes);
    if (!outcome.ok())
        showMessage(owner, outcome.failure());
    return outcome.ok();
}

void SavedWorksheetFile::remove() const {
    deleteFileIfAny(path());
}

std::wstring worksheetDataFolder() {
    const std::wstring folder = widen(GetExeFolder(narrow(executablePath())));
    if (folderIsWritable(folder) && !isUnderProgramFiles(folder))
        return folder;
    // Without a user folder the executable's folder serves after all, even when it cannot be
    // written.
    const std::wstring userFolder = userDataFolder(widen(ApplicationName).c_str());
    return userFolder.empty() ? folder : userFolder;
}
