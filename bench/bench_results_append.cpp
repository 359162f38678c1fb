// Compute's hand-over to the results window: the time to append one report
// and show it from its first line while the window holds 10, 1,000 or 3,000
// reports, with the events that this causes handled (offscreen). The cost
// should not grow with what the window holds.
#include "core/analysis/Analysis.h"
#include "core/common/ModuleStrings.h"
#include "core/input/WorksheetFields.h"
#include "core/report/Report.h"
#include "core/worksheet/WorksheetSession.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ReportText.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <string>

using namespace korvessa;

namespace {

const AnalysisOptions Options = analysisOptions(4, 1);

// The results text after `count` reports, as the window shows it ("\n"
// line ends), built in one piece rather than report by report.
QString resultsTextOf(int count, const AnalysisResult& result) {
    const std::string first = ComposeReport({}, result, Options, {}, NotesCaptionText, '.');
    const std::string next = ComposeReport(first, result, Options, {}, NotesCaptionText, '.');
    std::string text = first;
    text.reserve(first.size() + next.size() * static_cast<std::size_t>(count));
    for (int i = 1; i < count; ++i)
        text += next;
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void BM_AppendReport(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    const AnalysisResult result = AnalyseScores({70, 85, 100, 115}, Options);
    const WorksheetSession session('.');
    TfrmTemplateResults window(session);
    window.memoResults->setPlainText(resultsTextOf(held, result));
    window.show();
    QCoreApplication::processEvents();
    // What Compute hands the window: the report after the separator, shown
    // from its first line.
    const ResultsTextEnd end{false, true};
    const std::string added = ComposeReportAfter(end, result, Options, {}, NotesCaptionText, '.');
    const ShowNewReport shown{ReportSeparatorSize(end), 5};
    const auto handOver = [&] {
        window.appendText(added);
        window.showNewReport(shown);
    };
    // The first edit after the text is set in one piece lays out all of it,
    // which appending report by report would have done bit by bit.
    handOver();
    QCoreApplication::processEvents();
    window.memoResults->undo();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        handOver();
        QCoreApplication::processEvents();
        // Back to the same number of reports for the next round.
        state.PauseTiming();
        window.memoResults->undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["reports held"] = held;
}
BENCHMARK(BM_AppendReport)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
