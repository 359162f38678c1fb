/*
 * Gathers the page's fixed texts into one list of name and text pairs, in which the first part of
 * each pair is the key. The bulk of the list is a literal of constants from the core, a few of
 * them joined or computed on the spot. Two helpers then append the numbered entries, whose names
 * are built from a loop index. Nothing is kept between calls, so each call builds a new list that
 * belongs to the caller.
 */
#include "web/PageTextTable.h"

#include "core/common/ModuleStrings.h"
#include "core/common/ProgramIdentity.h"
#include "core/common/ProgramVersion.h"
#include "core/input/WorksheetFields.h"
#include "core/layout/ChartWindowLayout.h"
#include "core/layout/ExitQuestion.h"
#include "core/layout/MessageBoxTexts.h"
#include "core/layout/PageTexts.h"
#include "core/layout/ResultsLayout.h"
#include "core/layout/WorksheetLayout.h"

using namespace korvessa;

namespace {

// The number in a name is the item's index in the core's array, counted from 0: CriterionItems[4]
// becomes Criterion4. Reordering an array therefore moves the texts to other names.
void addCriterionItems(std::vector<PageText>& table) {
    for (int i = 0; i < 7; ++i)
        table.push_back({"Criterion" + std::to_string(i), CriterionItems[i]});
    // The two choices of the basis are numbered in the same way, as Basis0 and Basis1.
    for (int i = 0; i < 2; ++i)
        table.push_back({"Basis" + std::to_string(i), DifferenceBasisItems[i]});
}

// These names count from 1, unlike the criterion items, so that they pair with the labels:
// ScoreFields[0] gives both Label1 and Range1, and ScoreFields[3] gives Label4 and Range4.
void addScoreRanges(std::vector<PageText>& table) {
    for (int i = 0; i < 4; ++i)
        table.push_back({"Range" + std::to_string(i + 1), ScoreFields[i].rangeText});
}

} // namespace

// The captions of the results and chart windows are joined here from a prefix and the
// application's title. The prefix is made a std::string first, because two character pointers
// cannot be added.
std::vector<PageText> pageTextTable() {
    std::vector<PageText> table = {
        {"ApplicationTitle", ApplicationTitle},
        {"ApplicationName", PageTexts::ShortName},
        {"ApplicationVersion", ApplicationVersion},
        {"VersionText", versionText(PageTexts::ShortName)},
        {"DataFileName", DataFileName},
        {"Description", worksheetDescription()},
        {"NotesCaption", NotesCaptionText},
        {"Label1", ScoreFields[0].caption},
        {"Label2", ScoreFields[1].caption},
        {"Label3", ScoreFields[2].caption},
        {"Label4", ScoreFields[3].caption},
        {"CriterionCaption", CriterionCaption},
        {"BasisCaption", DifferenceBasisCaption},
        {"ComputeCaption", ComputeCaption},
        {"ClearDataCaption", ClearDataCaption},
        {"ClearDataName", std::string(ClearDataName)},
        {"DescriptionName", DescriptionName},
        {"ExitCaption", ExitCaption},
        {"ExitQuestion", ExitQuestion},
        {"ResultsCaption", std::string(ResultsCaptionPrefix) + ApplicationTitle},
        {"ResultsTextName", ResultsLayout::ResultsTextName},
        {"PrinterMenuCaption", ResultsLayout::PrinterMenuCaption},
        {"PrintAllCaption", ResultsLayout::PrintAllCaption},
        {"PrintSelectionCaption", ResultsLayout::PrintSelectionCaption},
        {"ChartMenuCaption", ResultsLayout::ChartMenuCaption},
        {"ProfileChartCaption", ResultsLayout::ProfileChartCaption},
        {"SaveOutputCaption", ResultsLayout::SaveOutputCaption},
        {"ClearResultsCaption", ResultsLayout::ClearResultsCaption},
        {"ReturnCaption", ResultsLayout::ReturnCaption},
        {"ResultsExitCaption", ResultsLayout::ExitCaption},
        {"NothingSelectedText", ResultsLayout::NothingSelectedText},
        {"FirstOutputName", ResultsLayout::FirstOutputName},
        {"OutputFilePattern", ResultsLayout::OutputFilePattern},
        {"ChartCaption", std::string(ChartWindowLayout::CaptionPrefix) + ApplicationTitle},
        {"SaveImageCaption", ChartWindowLayout::SaveImageCaption},
        {"CloseCaption", ChartWindowLayout::CloseCaption},
        {"ImageTitle", ChartWindowLayout::ImageTitle},
        {"FirstImageName", ChartWindowLayout::FirstImageName},
        {"FirstSvgImageName", PageTexts::FirstSvgImageName},
        {"PngImageType", PageTexts::PngImageType},
        {"SvgImageType", PageTexts::SvgImageType},
        {"NotDrawnText", ChartWindowLayout::NotDrawnText},
        {"WarningCaption", MessageBoxTexts::WarningCaption},
        {"ConfirmCaption", MessageBoxTexts::ConfirmCaption},
        {"ErrorCaption", MessageBoxTexts::ErrorCaption},
        {"OkButton", MessageBoxTexts::OkButton},
        {"YesButton", MessageBoxTexts::YesButton},
        {"NoButton", MessageBoxTexts::NoButton},
        {"SessionEndedText", PageTexts::SessionEndedText},
        {"StartAgainCaption", PageTexts::StartAgainCaption},
        {"BatchCaption", PageTexts::BatchCaption},
        {"NewVersionText", PageTexts::NewVersionText},
        {"NoScriptText", PageTexts::NoScriptText},
    };
    // The helpers append to the table, so the numbered names come after the literal entries.
    addCriterionItems(table);
    addScoreRanges(table);
    return table;
}
