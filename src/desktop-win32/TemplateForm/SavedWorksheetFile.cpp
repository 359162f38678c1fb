#include "desktop-win32/TemplateForm/SavedWorksheetFile.h"

#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"
#include "core/input/SavedWorksheetFormat.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Files.h"
#include "desktop-win32/platform/Text.h"

using namespace korvessa;

namespace {

constexpr int SavedScores = 4;

} // namespace

std::wstring SavedWorksheetFile::path() const {
    return m_folder + L"\\" + widen(DataFileName);
}

std::vector<std::string> SavedWorksheetFile::loadScores(HWND owner) const {
    if (!fileExists(path()))
        return {};
    const Result<std::string> content = readWholeFile(path());
    if (!content.ok()) {
        showMessage(owner, content.failure());
        return {};
    }
    std::size_t position = 0;
    std::vector<std::string> scores;
    for (int i = 0; i < SavedScores; ++i) {
        const SavedNumber number = ReadSavedNumber(content.value(), position);
        if (!number.ok) {
            showErrorReport(owner, std::string(InvalidNumericInputText) + ".");
            break;
        }
        scores.push_back(FormatGeneral6(number.value));
    }
    return scores;
}

bool SavedWorksheetFile::save(HWND owner, const std::array<std::string, 8>& texts) const {
    remove();
    OutputFile file;
    Result<void> outcome = file.create(path());
    for (std::size_t i = 0; outcome.ok() && i < texts.size(); ++i)
        outcome = file.write(texts[i] + ' ');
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
    const std::wstring userFolder = userDataFolder(widen(ApplicationName).c_str());
    return userFolder.empty() ? folder : userFolder;
}
