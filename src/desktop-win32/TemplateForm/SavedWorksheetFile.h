// The saved worksheet file: the score inputs' texts from the last accepted
// Compute, restored at the next start.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

class SavedWorksheetFile {
public:
    explicit SavedWorksheetFile(std::wstring folder) : m_folder(std::move(folder)) {}
    std::wstring path() const;
    // The first four numbers of the file, each written as a score input
    // shows it; reading stops at the first error, which is reported in a
    // box owned by owner. Nothing, and nothing reported, when there is no
    // file. A device or a file longer than any the program writes is not
    // read: that is reported.
    std::vector<std::string> loadScores(HWND owner) const;
    // Replaces the file with the bytes (the session's); false, after the
    // error box, when that fails, the old file then left whole.
    bool save(HWND owner, const std::string& bytes) const;
    void remove() const;

private:
    std::wstring m_folder;
};

// Where the file lies: beside the executable, or in the user's data folder
// when the executable's folder cannot be written or is an installed copy's
// (in Program Files).
std::wstring worksheetDataFolder();
