// Prints one report through the results window's "Print All" on the
// desktop's default printer, as the program does, and writes the results
// text beside it so that the caller can compare what the queue produced.
// Usage: print_queue_job EXPECTED_TEXT_FILE
// Exit status 0 when the job was handed to the printer, 1 when printing
// reported an error, 2 on wrong usage.

#include "core/common/ModuleStrings.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/QtPrintSupport.h"
#include "support/ComputeInto.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <cstdio>

using namespace korvessa;

namespace {

// Reports every box on stderr instead of showing it.
class StderrDialogs final : public Dialogs {
public:
    void warning(const std::string& text) override { report("warning", text); }
    bool confirm(const std::string& text) override {
        report("confirm", text);
        return false;
    }
    void errorReport(const std::string& text) override { report("error", text); }
    void beep() override {}

    int m_boxes = 0;

private:
    void report(const char* kind, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", kind, text.c_str());
        ++m_boxes;
    }
};

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_queue_job EXPECTED_TEXT_FILE\n");
        return 2;
    }
    StderrDialogs stderrDialogs;
    Installed<Dialogs> useStderrDialogs(stderrDialogs);
    Installed<PrintSupport> linkedPrintSupport(qtPrintSupport());
    std::fprintf(stderr, "default printer: %s\n",
                 qPrintable(QPrinterInfo::defaultPrinter().printerName()));

    WorksheetSession session('.');
    TfrmTemplateResults results(session);
    computeInto(results, session, {70, 85, 100, 115}, AnalysisOptions{},
                {"Printed on the test queue."});
    if (!writeText(QString::fromLocal8Bit(argv[1]), results.memoResults->toPlainText()))
        return 2;
    results.mnuPrint->trigger();
    return stderrDialogs.m_boxes == 0 ? 0 : 1;
}
