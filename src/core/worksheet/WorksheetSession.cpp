/*
 * Runs the worksheet's actions as lists of steps that are returned to the caller instead of being
 * carried out here. A computation takes two calls: compute checks the entries, holds the case as
 * pending and asks for a save, then saveFinished analyses that case and returns the steps that
 * show it. Only a completed saveFinished replaces the case that lastChart draws.
 */
#include "core/worksheet/WorksheetSession.h"

#include "core/common/ModuleStrings.h"
#include "core/input/SavedWorksheetFormat.h"
#include "core/input/WorksheetFields.h"
#include "core/layout/WorksheetLayout.h"
#include "core/worksheet/Compute.h"

#include <algorithm>

namespace korvessa {

namespace {

// The captions of Label1 to Label4, which name the fields in the messages.
const std::array<std::string, IndexCount>& fieldNames() {
    static const std::array<std::string, IndexCount> names = {
        ScoreFields[0].caption, ScoreFields[1].caption, ScoreFields[2].caption,
        ScoreFields[3].caption};
    return names;
}

constexpr int FirstScoreField = 0;
constexpr int LastScoreField = IndexCount - 1;

} // namespace

WorksheetSteps WorksheetSession::compute(const WorksheetEntries& entries) {
    // Dropped before any check, so that a rejected entry cannot leave an older case for
    // saveFinished to report.
    m_pending.reset();
    const std::optional<AnalysisOptions> options =
        SelectedOptions(entries.criterionItem, entries.basisItem);
    if (!options)
        return {};
    const Result<IndexScores, FieldFailure> scores =
        CheckScoreTexts(entries.scores, fieldNames(), m_decimalSeparator);
    if (!scores.ok())
        return {RejectField{IndexSlot(scores.failure().field), scores.failure().failure}};
    m_pending = PendingCase{scores.value(), *options, entries.notesLines};
    return {SaveWorksheet{savedWorksheet(entries.scores)}};
}

WorksheetSteps WorksheetSession::saveFinished(bool saved, ResultsTextEnd resultsEnd) {
    std::optional<PendingCase> pending = std::move(m_pending);
    // Moving from an optional leaves it engaged, so the reset is what makes a second saveFinished
    // return no steps.
    m_pending.reset();
    if (!saved || !pending)
        return {};
    const AnalysisResult result = AnalyseScores(pending->scores, pending->options);
    WorksheetSteps steps;
    for (const Failure& warning : result.messages)
        steps.push_back(ShowWarning{warning});
    steps.push_back(ShowResults{std::string(ResultsCaptionPrefix) + ApplicationTitle});
    std::string added =
        ComposeReportAfter(resultsEnd, result, pending->options, pending->notesLines,
                           NotesCaptionText, m_decimalSeparator);
    const std::size_t offset = ReportSeparatorSize(resultsEnd);
    // Counts '\n' only, so each CR LF counts once, and only within the separator. An empty results
    // text gives offset 0 and 0 line ends. This must come before added is moved from below.
    const auto lineEnds = static_cast<int>(
        std::count(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    steps.push_back(AppendText{std::move(added)});
    steps.push_back(ShowNewReport{offset, lineEnds});
    steps.push_back(RedrawChart{});
    m_lastCase = ComputedCase{result, pending->options};
    return steps;
}

WorksheetSteps WorksheetSession::shown(const ScoreTexts& scores) {
    // An empty first score puts the focus on the first field; otherwise it goes to the last,
    // whatever the other fields hold.
    return {FocusField{scores[FirstScoreField].empty() ? FirstScoreField : LastScoreField}};
}

WorksheetSteps WorksheetSession::clearData() {
    return {ClearEntries{}, DeleteSavedWorksheet{}, FocusField{FirstScoreField}};
}

std::string WorksheetSession::savedWorksheet(const ScoreTexts& scores) {
    return SavedWorksheetBytes(scores);
}

RestoredWorksheet WorksheetSession::restore(const std::string& bytes) {
    RestoredScores read = RestoreSavedScores(bytes);
    RestoredWorksheet restored{std::move(read.scores), std::nullopt};
    // The scores that were read are returned even when this failure is set.
    if (read.invalid)
        restored.failure =
            Failure{std::string(InvalidNumericInputText) + ".", FailureMeaning::OperationFailed};
    return restored;
}

ProfileChartModel WorksheetSession::lastChart() const {
    // Valid only after saveFinished has stored a case.
    return buildProfileChart(m_lastCase->result, m_lastCase->options, m_decimalSeparator);
}

} // namespace korvessa
