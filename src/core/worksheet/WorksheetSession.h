// The worksheet's behaviour, the same in every face with a worksheet: what
// Compute, Clear Data and showing the worksheet do, and the saved
// worksheet's bytes. A face reads its controls, hands them to the session
// and carries out the steps that come back, in order, with its toolkit's
// calls; it decides nothing itself.
//
// Compute runs in two phases around the save, so that a face whose boxes
// wait (the page) and one whose boxes are modal (the desktop programs) run
// the same list: compute() checks the scores and answers with the field to
// reject, or with the bytes to save; once the face has tried the save it
// tells saveFinished() whether it succeeded, which answers with the rest
// (nothing when it failed: the face has reported why).
#pragma once

#include "core/analysis/Analysis.h"
#include "core/chart/ProfileChartModel.h"
#include "core/common/Result.h"
#include "core/report/Report.h"
#include "core/worksheet/Compute.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korvessa {

// The four score inputs' texts as typed (VC, PR, WM, PS).
using ScoreTexts = std::array<std::string, IndexCount>;

// What a face reads from the worksheet for Compute.
struct WorksheetEntries {
    ScoreTexts scores;
    int criterionItem = 0; // the item index of RadioGroup1
    int basisItem = 0;     // the item index of RadioGroup3
    // The notes' lines as the field shows them (wrapped at its width).
    std::vector<std::string> notesLines;
};

// Show the message, then put the focus in the score input (0 to 3) with its
// text selected.
struct RejectField {
    int field;
    Failure message;
};
// Put the focus in the score input with its text selected.
struct FocusField {
    int field;
};
// Write these bytes as the saved worksheet, then tell saveFinished() whether
// that succeeded (a failure has been reported by the face).
struct SaveWorksheet {
    std::string bytes;
};
// Show this message (the analysis's warnings).
struct ShowWarning {
    Failure message;
};
// Show the results window in the worksheet's place, with this caption.
struct ShowResults {
    std::string caption;
};
// Append this text (CR LF line ends) to the results text.
struct AppendText {
    std::string text;
};
// Bring the report just appended into view: its first line at the top of
// the view, the caret at the text's end (where appending leaves it). What
// comes before the report in the text appended is the separator (ASCII):
// reportOffset bytes holding lineEnds CR LF pairs, so that the report's
// first line is the lineEnds-th line below the one the appended text began
// in, whatever line ends the face's control keeps.
struct ShowNewReport {
    std::size_t reportOffset;
    int lineEnds;
};
// A new case to chart: offer the profile chart, and draw it again if its
// window is open.
struct RedrawChart {};
// Empty the score inputs and the notes.
struct ClearEntries {};
// Delete the saved worksheet, if there is one (unreported when it cannot be).
struct DeleteSavedWorksheet {};

using WorksheetStep =
    std::variant<RejectField, FocusField, SaveWorksheet, ShowWarning, ShowResults, AppendText,
                 ShowNewReport, RedrawChart, ClearEntries, DeleteSavedWorksheet>;
using WorksheetSteps = std::vector<WorksheetStep>;

// What a start restores from the saved worksheet's bytes: the score texts
// (as many as were read before the first run that is not a number), and the
// error report to show when such a run stopped the reading.
struct RestoredWorksheet {
    std::vector<std::string> scores;
    std::optional<Failure> failure;
};

class WorksheetSession {
public:
    // decimalSeparator: of the messages and the report, as the user's
    // regional settings have it (the face asks them once).
    explicit WorksheetSession(char decimalSeparator) : m_decimalSeparator(decimalSeparator) {}

    char decimalSeparator() const { return m_decimalSeparator; }

    // Compute's first phase: the first score input whose text is rejected,
    // or the bytes to save. Options no item stands for give no step.
    WorksheetSteps compute(const WorksheetEntries& entries);
    // Compute's second phase, once the face has tried the save: when it
    // succeeded, the analysis's warnings, the switch to the results window,
    // the report appended after a results text whose end is described by
    // resultsEnd, the report brought into view and the chart redrawn;
    // nothing when it failed, or when no compute() waits for its save.
    WorksheetSteps saveFinished(bool saved, ResultsTextEnd resultsEnd);

    // Where the focus goes each time the worksheet is shown: the first score
    // input when it is empty, otherwise the last one (the saved worksheet
    // restores the four).
    static WorksheetSteps shown(const ScoreTexts& scores);
    // Clear Data: the inputs and the notes emptied, the saved worksheet
    // deleted, the focus in the first score input.
    static WorksheetSteps clearData();

    // The saved worksheet's bytes for these score texts.
    static std::string savedWorksheet(const ScoreTexts& scores);
    // What a start restores from the saved worksheet's bytes.
    static RestoredWorksheet restore(const std::string& bytes);

    // Whether a case has been computed, so that there is a chart to show.
    bool hasCase() const { return m_lastCase.has_value(); }
    // The profile chart of the case computed last; only when hasCase().
    ProfileChartModel lastChart() const;

private:
    struct ComputedCase {
        AnalysisResult result;
        AnalysisOptions options;
    };
    struct PendingCase {
        IndexScores scores;
        AnalysisOptions options;
        std::vector<std::string> notesLines;
    };

    char m_decimalSeparator;
    // Checked by compute(), waiting for the save.
    std::optional<PendingCase> m_pending;
    std::optional<ComputedCase> m_lastCase;
};

} // namespace korvessa
