/*
 * Builds a window around a single text editor and adds each new report below the text it already
 * holds.
 */
#include "TemplateResults/TemplateResults.h"

#include "report/Report.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmTemplateResults* frmTemplateResults = nullptr;

TfrmTemplateResults::TfrmTemplateResults(QWidget* parent) : QWidget(parent) {
    memoResults = new QPlainTextEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memoResults);
}

void TfrmTemplateResults::appendReport(const AnalysisResult& result, const AnalysisOptions& options,
                                       const std::vector<std::string>& notesLines,
                                       const std::string& notesCaption) {
    std::string text = memoResults->toPlainText().toStdString();
    // The composer is given the existing text, but only what it returns is inserted, so earlier
    // reports stay as they are.
    const std::string added = ComposeReport(text, result, options, notesLines, notesCaption, '.');
    QString plain = QString::fromStdString(added);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Insertion happens at the cursor, which the user may have moved into an earlier report.
    memoResults->moveCursor(QTextCursor::End);
    memoResults->insertPlainText(plain);
}
