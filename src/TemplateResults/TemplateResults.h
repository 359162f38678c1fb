// The results viewer: holds the reports appended since start-up, saves and
// prints them, and leads back to the worksheet.
#pragma once

#include "analysis/Analysis.h"

#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;

class TfrmTemplateResults : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTemplateResults(QWidget* parent = nullptr);

    // Compute's hand-over: appends one complete report to memoResults.
    void appendReport(const AnalysisResult& result, const AnalysisOptions& options,
                      const std::vector<std::string>& notesLines, const std::string& notesCaption);

    QPlainTextEdit* memoResults = nullptr;
};

// The one results window, created at start-up.
extern TfrmTemplateResults* frmTemplateResults;
