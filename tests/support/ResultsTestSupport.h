// Helpers shared by the results-window and Compute tests: a save dialog that
// answers in place of the user, print jobs sent to a PDF file, golden
// reports, and reading printed PDFs back.
#pragma once

#include "desktop-qt/ProfileChart/ProfileChartWindow.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/platform/FileDialogs.h"
#include "desktop-qt/platform/Printing.h"

#include <QByteArray>
#include <QPageSize>
#include <QPushButton>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// Answers save dialogs from a queue of file names with the filter picked
// (an empty name cancels) and records what each dialog offered. Installs itself
// for its lifetime.
class FakeSaveDialogs : public SaveDialogRunner {
public:
    struct Offer {
        QString fileName;
        QString filter;
        QString selectedFilter;
        bool addExtension;
    };

    FakeSaveDialogs() = default;
    FakeSaveDialogs(const FakeSaveDialogs&) = delete;
    FakeSaveDialogs& operator=(const FakeSaveDialogs&) = delete;

    SaveDialogAnswer run(QWidget*, const SaveFileDialog& dialog) override {
        m_offers.push_back(
            {dialog.fileName, dialog.filter, dialog.selectedFilter, dialog.addExtension});
        if (m_answers.empty())
            return {};
        SaveDialogAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::vector<Offer> m_offers;
    std::deque<SaveDialogAnswer> m_answers;

private:
    korvessa::Installed<SaveDialogRunner> m_installed{*this};
};

// Sends print jobs to a PDF file for its lifetime, on the given paper or
// else the PDF printer's own.
class PrintToPdfFile : public PrintDestination {
public:
    explicit PrintToPdfFile(const QString& fileName, std::optional<QPageSize> paper = {})
        : m_fileName(fileName), m_paper(std::move(paper)) {}
    PrintToPdfFile(const PrintToPdfFile&) = delete;
    PrintToPdfFile& operator=(const PrintToPdfFile&) = delete;

    bool aim(QPrinter& printer) override;

private:
    QString m_fileName;
    std::optional<QPageSize> m_paper;
    korvessa::Installed<PrintDestination> m_installed{*this};
};

// A folder "locked" in parent, holding one file with the text "old", that the
// user of OrdinaryUserFiles may read but not write (parent opened for that
// user to reach it). Writable again once the object goes, so that the test's
// temporary folder can be removed.
class LockedFolder {
public:
    LockedFolder(const QString& parent, const QString& fileName);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Whether the folder, the file and the permissions could all be set up.
    bool ready() const { return m_ready; }
    QString filePath() const { return m_filePath; }

private:
    QString m_folder;
    QString m_filePath;
    bool m_ready = false;
};

// goldenReport() (support/Golden.h) as bytes.
QByteArray goldenReport(const QString& name);

// Whole contents of a file; an empty array when it cannot be read.
QByteArray fileContents(const QString& path);

// True when poppler's pdftotext and pdffonts can be run.
bool havePdfTools();
// The text of a PDF as pdftotext reads it, in reading order.
QString pdfText(const QString& pdfPath);
// The non-empty lines of a text, each with its blank runs reduced to one
// blank and trimmed: how a printed page reads back.
QStringList printedWords(const QString& text);
// The lines pdffonts lists for a PDF (one per font).
QStringList pdfFonts(const QString& pdfPath);
// The text of a PDF laid out for a fixed pitch in points (pdftotext -fixed).
QString pdfFixedPitchText(const QString& pdfPath, double pitch);
// What pdfinfo says of a PDF.
QString pdfInfo(const QString& pdfPath);
// Every word of a PDF with its page and place (pdftotext -bbox).
QStringList pdfWordBoxes(const QString& pdfPath);
// A word of a PDF where pdftotext -bbox places it: its page (from 0), the
// page's size and the word's box, in points from the page's top left corner.
struct PdfWord {
    int page;
    QSizeF pageSize;
    QRectF box;
    QString text;
};
std::vector<PdfWord> pdfWords(const QString& pdfPath);
// Number of pages of a PDF (pdfinfo).
int pdfPageCount(const QString& pdfPath);
// Average advance per character in points of the PDF's words of at least
// minLength characters (pdftotext -bbox): 0.6 times the size for a
// fixed-pitch font.
double pdfCharacterAdvance(const QString& pdfPath, int minLength);

// The parts of the profile chart windows, found by their names as tools for
// the disabled find them.
inline ProfileChartView* chartViewOf(const ProfileChartWindow& window) {
    return window.findChild<ProfileChartView*>(QStringLiteral("chartView"));
}
inline QPushButton* saveImageButtonOf(const ProfileChartWindow& window) {
    return window.findChild<QPushButton*>(QStringLiteral("saveImageButton"));
}
inline QPushButton* closeButtonOf(const ProfileChartWindow& window) {
    return window.findChild<QPushButton*>(QStringLiteral("closeButton"));
}
// The results window's profile chart window once it has been opened.
inline ProfileChartWindow* chartWindowOf(const TfrmTemplateResults& window) {
    return window.findChild<ProfileChartWindow*>();
}
