// The saved worksheet file, whose bytes the worksheet's session writes and
// reads: the scores are restored into the four score inputs at the next
// start. The file lies in a folder it is given; worksheetDataFolder() is the
// program's rule for that folder.
#pragma once

#include <QString>
#include <string>
#include <vector>

class SavedWorksheetFile {
public:
    explicit SavedWorksheetFile(QString folder);

    // The file's full path: the folder and DataFileName.
    QString path() const;

    // The scores the file holds, rewritten as the score inputs show them.
    // Reading stops at the first error, which is reported (error report);
    // the scores before it are returned. No file: no scores, no report. A
    // pipe, a device or a file longer than any the program writes is not
    // read: that is reported.
    std::vector<QString> loadScores() const;
    // Replaces the file with the bytes; false after the error report when
    // it could not be written, the old file then left whole. Creates the
    // folder when it is missing.
    bool save(const std::string& bytes) const;
    // Deletes the file when there is one.
    void remove() const;

private:
    QString m_folder;
};

// Where the program keeps the file: the folder of the running executable, or
// the user's data folder for the program when that folder cannot be written
// or is the one the program is installed to.
QString worksheetDataFolder();
QString dataFolderFor(const QString& executableFolder, bool writable, const QString& installFolder);
