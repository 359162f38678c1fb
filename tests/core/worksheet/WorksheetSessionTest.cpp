// The worksheet's session: each event a face hands it and the steps it
// answers with, in order; the saved worksheet's bytes; the case the chart
// shows.
#include "core/worksheet/WorksheetSession.h"

#include "core/common/ModuleStrings.h"
#include "core/input/NumericInput.h"
#include "core/input/WorksheetFields.h"
#include "core/layout/WorksheetLayout.h"
#include "core/report/Report.h"
#include "core/report/ReportLines.h"
#include "support/AnalysisOptionsOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// A step as one line of text, so that a table can say what it expects.
struct StepText {
    // One overload for each kind of step. std::visit does not compile if a kind has none, so a
    // step type added to WorksheetStep needs a line here.
    std::string operator()(const RejectField& s) const {
        return "reject " + std::to_string(s.field) + ": " + s.message.joined("|");
    }
    std::string operator()(const FocusField& s) const { return "focus " + std::to_string(s.field); }
    // The brackets make the blanks at the end of the saved bytes visible in a failure message.
    std::string operator()(const SaveWorksheet& s) const { return "save [" + s.bytes + "]"; }
    std::string operator()(const ShowWarning& s) const { return "warn " + s.message.joined("|"); }
    std::string operator()(const ShowResults& s) const { return "results " + s.caption; }
    std::string operator()(const AppendText& s) const { return "append " + s.text; }
    std::string operator()(const ShowNewReport& s) const {
        return "show from " + std::to_string(s.reportOffset) + " after " +
               std::to_string(s.lineEnds) + " line ends";
    }
    std::string operator()(const RedrawChart&) const { return "redraw chart"; }
    std::string operator()(const ClearEntries&) const { return "clear"; }
    std::string operator()(const DeleteSavedWorksheet&) const { return "delete saved"; }
};

// Keeps the order of the steps, so comparing two lists also checks their order.
std::vector<std::string> texts(const WorksheetSteps& steps) {
    std::vector<std::string> out;
    for (const WorksheetStep& step : steps)
        out.push_back(std::visit(StepText{}, step));
    return out;
}

const std::string Caption = std::string(ResultsCaptionPrefix) + ApplicationTitle;
// Holds 3 + 2 = 5 line ends, the number expected in the "show from" step when a report follows a
// finished line.
const std::string Rule = "\r\n\r\n\r\n" + std::string(ReportSeparatorRule) + "\r\n\r\n";

// The report as it would stand in an empty results text. Tests put Rule in front themselves where
// text comes before it. The separator affects only what is written; the score texts use '.'
// throughout.
std::string report(ScoreTexts scores, int criterion, int basis, char separator,
                   const std::vector<std::string>& notes = {}) {
    IndexScores values{};
    // value() needs a text that parses, so this helper is for accepted scores only.
    for (int i = 0; i < IndexCount; ++i)
        values[i] = ParseField(scores[i], "").value();
    const AnalysisOptions options = analysisOptions(criterion, basis);
    return ComposeReportAfter({true, false}, AnalyseScores(values, options), options, notes,
                              NotesCaptionText, separator);
}

std::string rangeMessage(const char* caption, double value, char separator,
                         Result<void> (*check)(const std::string&, double, char)) {
    // Joined with "|" as in StepText, so that the result can be put straight after "reject N: ".
    return check(caption, value, separator).failure().joined("|");
}

// One event of a session and the steps expected for it.
struct Event {
    const char* name;
    // Called with the session shared by the whole list, so what an event gives can depend on the
    // events before it.
    std::function<WorksheetSteps(WorksheetSession&)> run;
    std::vector<std::string> steps;
};

WorksheetEntries entries(ScoreTexts scores, int criterion = 4, int basis = 1,
                         std::vector<std::string> notes = {}) {
    return {std::move(scores), criterion, basis, std::move(notes)};
}

// The two events of a Compute: the scores handed in, then the save's outcome
// with what the results text holds.
std::function<WorksheetSteps(WorksheetSession&)> computing(WorksheetEntries typed) {
    // Captured by value, because the event runs after this function has returned and its parameter
    // is gone.
    return [typed](WorksheetSession& s) { return s.compute(typed); };
}

// The end of the results text is given as two flags: {true, false} for an empty text, {false,
// true} for one that ends with a line end, and {false, false} for one that stops in the middle of
// a line.
std::function<WorksheetSteps(WorksheetSession&)> saved(bool ok, ResultsTextEnd end) {
    return [ok, end](WorksheetSession& s) { return s.saveFinished(ok, end); };
}

void runEvents(WorksheetSession& session, const std::vector<Event>& events) {
    // A mismatch does not stop the list, so one wrong event can make later ones fail as well; the
    // first failure reported is the one to look at.
    for (const Event& e : events)
        EXPECT_EQ(texts(e.run(session)), e.steps) << e.name;
}

TEST(WorksheetSession, ComputesSavesThenReportsAfterWhatTheResultsHold) {
    const ScoreTexts first = {"70", "85", "100", "115"};
    const ScoreTexts second = {"126", "100", "100.5", "100"};
    const std::string firstReport = report(first, 4, 1, '.', {"a note"});
    const std::string secondReport = report(second, 1, 0, '.');
    WorksheetSession session('.');
    // Compute answers with the save alone, and the report follows when the save is known to have
    // worked. The offset counts the bytes added before the report: 0 in an empty text, Rule's size
    // after a line end, and two more after typed text, where the additional CR LF also raises 5
    // line ends to 6.
    runEvents(
        session,
        {
            {"scores accepted: saved first, as typed, with the four empty inputs",
             computing(entries(first, 4, 1, {"a note"})),
             {"save [70 85 100 115     ]"}},
            {"saved into an empty results text: the report from its first byte",
             saved(true, {true, false}),
             {"results " + Caption, "append " + firstReport, "show from 0 after 0 line ends",
              "redraw chart"}},
            {"a second case", computing(entries(second, 1, 0)), {"save [126 100 100.5 100     ]"}},
            {"after a text that ends with a line end: the separator first",
             saved(true, {false, true}),
             {"results " + Caption, "append " + Rule + secondReport,
              "show from " + std::to_string(Rule.size()) + " after 5 line ends", "redraw chart"}},
            {"a third", computing(entries(second, 1, 0)), {"save [126 100 100.5 100     ]"}},
            {"after text typed at the end: the separator on a line of its own",
             saved(true, {false, false}),
             {"results " + Caption, "append \r\n" + Rule + secondReport,
              "show from " + std::to_string(Rule.size() + 2) + " after 6 line ends",
              "redraw chart"}},
        });
}

TEST(WorksheetSession, RejectsTheFirstFieldThatFailsAndSavesNothing) {
    WorksheetSession session('.');
    // A rejected Compute leaves nothing waiting, so a successful save reported afterwards gives no
    // steps. Options without an item give no steps at all, not even a message.
    runEvents(
        session,
        {
            {"PR out of range before WM's letter",
             computing(entries({"100", "155.5", "z", "100"})),
             {"reject 1: " + rangeMessage(ScoreFields[1].caption, 155.5, '.', CheckRangeWide)}},
            {"no compute waits for a save", saved(true, {true, false}), {}},
            {"PS empty",
             computing(entries({"100", "100", "100", ""})),
             {"reject 3: " + ParseField("", ScoreFields[3].caption).failure().joined("|")}},
            {"options no item stands for",
             computing(entries({"100", "100", "100", "100"}, 7, 1)),
             {}},
            {"nor after those", saved(true, {true, false}), {}},
        });
    // A case counts once its report has been made, and none of these events got that far.
    EXPECT_FALSE(session.hasCase());
}

TEST(WorksheetSession, AFailedSaveStopsComputeAndKeepsTheCaseBefore) {
    WorksheetSession session('.');
    (void)session.compute(entries({"70", "85", "100", "115"}, 4, 1));
    (void)session.saveFinished(true, {true, false});
    // Taken before the failed case, to be compared with the chart afterwards.
    const ProfileChartModel before = session.lastChart();
    // A failed save drops the waiting case. The successful save that follows therefore finds
    // nothing to report, and the second case cannot appear late.
    runEvents(
        session,
        {
            {"the second case's save",
             computing(entries({"126", "100", "100", "100"}, 1, 0)),
             {"save [126 100 100 100     ]"}},
            {"failed: nothing more", saved(false, {false, true}), {}},
            {"and the case is not carried over to a later save", saved(true, {false, true}), {}},
        });
    // The second case differs in scores, criterion and basis, so a chart that had moved on to it
    // would show in these two values.
    EXPECT_EQ(session.lastChart().summary, before.summary);
    EXPECT_EQ(session.lastChart().differences.size(), before.differences.size());
}

// The separator the session was made with writes the range messages, the
// report and the chart.
TEST(WorksheetSession, WritesWithTheDecimalSeparatorItWasMadeWith) {
    WorksheetSession session(',');
    EXPECT_EQ(session.decimalSeparator(), ',');
    // The scores are typed with '.' although the session writes ','. The input is still read as
    // 44.5, and the comma appears in the message.
    runEvents(
        session,
        {
            {"a range message",
             computing(entries({"44.5", "100", "100", "100"})),
             {"reject 0: " + rangeMessage(ScoreFields[0].caption, 44.5, ',', CheckRangeWide)}},
            {"accepted",
             computing(entries({"126", "100", "100", "100"}, 1, 0)),
             {"save [126 100 100 100     ]"}},
            {"the report",
             saved(true, {true, false}),
             {"results " + Caption, "append " + report({"126", "100", "100", "100"}, 1, 0, ','),
              "show from 0 after 0 line ends", "redraw chart"}},
        });
    // The expected message above comes from the same range check as the session's, so a missing
    // comma could go unseen there. This looks for the written number itself: 44.5 with three
    // decimals is "44,500".
    EXPECT_NE(rangeMessage("x", 44.5, ',', CheckRangeWide).find("44,500"), std::string::npos);
    ASSERT_TRUE(session.hasCase());
    const ProfileChartModel chart = session.lastChart();
    EXPECT_EQ(chart.differences.size(), std::size_t(PairCount));
    EXPECT_NE(chart.scores[0].lowerText.find(','), std::string::npos) << chart.scores[0].lowerText;
}

TEST(WorksheetSession, FocusWhenShownAndClearData) {
    // An empty first score takes the focus, even when a later one is filled in. With the first
    // score present the focus goes to field 3, not to the next empty field.
    EXPECT_EQ(texts(WorksheetSession::shown({"", "", "", ""})),
              std::vector<std::string>{"focus 0"});
    EXPECT_EQ(texts(WorksheetSession::shown({"", "100", "", ""})),
              std::vector<std::string>{"focus 0"});
    EXPECT_EQ(texts(WorksheetSession::shown({"100", "", "", ""})),
              std::vector<std::string>{"focus 3"});
    // Clearing needs no session object. The entries are emptied, then the saved worksheet is
    // deleted, and the focus goes back to the first score last.
    EXPECT_EQ(texts(WorksheetSession::clearData()),
              (std::vector<std::string>{"clear", "delete saved", "focus 0"}));
}

TEST(WorksheetSession, SavedWorksheetRestoresAsTheScoreInputsShowIt) {
    // Eight inputs, the four scores and four empty ones, each followed by a blank. Four filled
    // scores therefore end in five blanks: the one after the last score and one for each empty
    // input.
    EXPECT_EQ(WorksheetSession::savedWorksheet({"", "", "", ""}), std::string(8, ' '));
    // The texts are saved as typed and turned into numbers on the way back: "099.50" returns as
    // "99.5", "1e2" as "100", and an empty score as "0".
    const RestoredWorksheet back =
        WorksheetSession::restore(WorksheetSession::savedWorksheet({"099.50", "1e2", "87", ""}));
    EXPECT_EQ(back.scores, (std::vector<std::string>{"99.5", "100", "87", "0"}));
    EXPECT_FALSE(back.failure);

    // Restoring stops at the first text that is not a number. The 100 before it is kept, and the
    // 90 and 80 after it are not restored.
    const RestoredWorksheet broken = WorksheetSession::restore("100 abc 90 80");
    EXPECT_EQ(broken.scores, std::vector<std::string>{"100"});
    ASSERT_TRUE(broken.failure);
    EXPECT_EQ(broken.failure->joined("|"), "Invalid numeric input.");
    EXPECT_EQ(broken.failure->meaning, FailureMeaning::OperationFailed);
}

} // namespace
