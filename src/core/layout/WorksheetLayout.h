// The worksheet's fixed layout: sizes and positions in pixels at 96 per inch,
// each relative to the control's parent, and the texts the window shows, the
// same in every desktop face.
#pragma once

#include "core/layout/ControlRect.h"

#include <string>
#include <string_view>

namespace korvessa {

inline constexpr int WorksheetClientWidth = 792;
inline constexpr int WorksheetClientHeight = 573;

inline constexpr ControlRect DescripFldRect{12, 7, 768, 94};
inline constexpr ControlRect Panel3Rect{12, 106, 768, 33};
inline constexpr ControlRect lblCommentsRect{6, 8, 89, 16};
inline constexpr ControlRect memoCommentsRect{112, 110, 666, 25};
inline constexpr int NotesExpandedHeight = 70;
inline constexpr ControlRect Panel1Rect{12, 143, 768, 346};
inline constexpr ControlRect RadioGroup3Rect{16, 8, 329, 97};
inline constexpr ControlRect Label1Rect{360, 12, 353, 16};
inline constexpr ControlRect txtInput1Rect{696, 8, 56, 24};
inline constexpr ControlRect Label2Rect{360, 52, 369, 16};
inline constexpr ControlRect txtInput2Rect{696, 48, 56, 24};
inline constexpr ControlRect Label3Rect{360, 92, 361, 16};
inline constexpr ControlRect txtInput3Rect{696, 88, 56, 24};
inline constexpr ControlRect Label4Rect{360, 132, 321, 16};
inline constexpr ControlRect txtInput4Rect{696, 128, 56, 24};
inline constexpr ControlRect RadioGroup1Rect{16, 160, 737, 177};
inline constexpr ControlRect pan1Rect{12, 500, 768, 49};
inline constexpr ControlRect cmdComputeRect{28, 506, 165, 37};
inline constexpr ControlRect btnclearDataRect{220, 506, 161, 37};
inline constexpr ControlRect ExitBtnRect{603, 506, 161, 37};

// Font sizes: the window's default is a sans-serif face 13 pixels high; the
// notes use Courier New at 12 pixels.
inline constexpr int DefaultFontPixels = 13;
inline constexpr int NotesFontPixels = 12;

// Above this many characters the description box gets a vertical scroll bar.
inline constexpr int DescriptionScrollThreshold = 550;

inline constexpr const char* ComputeCaption = "Compute";
inline constexpr const char* ClearDataCaption = "Clear Data ";
inline constexpr const char* ExitCaption = "Exit";
inline constexpr const char* ResultsCaptionPrefix = "Results viewer: ";

// A caption as a screen reader speaks it: without the blanks that end it.
constexpr std::string_view withoutTrailingBlanks(std::string_view caption) {
    return caption.substr(0, caption.find_last_not_of(' ') + 1);
}

// What a screen reader speaks where a caption does not say it: the
// description box, which has no label, and Clear Data without the blank
// that ends its caption.
inline constexpr const char* DescriptionName = "Description";
inline constexpr std::string_view ClearDataName = withoutTrailingBlanks(ClearDataCaption);

inline constexpr const char* DifferenceBasisCaption = "Base analysis of differences on...";
inline constexpr const char* DifferenceBasisItems[2] = {
    "Pairwise comparisons of Indices",
    "Comparison to individuals' mean Index score",
};
inline constexpr int DifferenceBasisDefault = 1;

inline constexpr const char* CriterionCaption =
    "An abnormally low score (and abnormally large score difference) is defined as being "
    "exhibited by less than...";
inline constexpr const char* CriterionItems[7] = {
    "25% of normal population", "15.87% of normal population (corresponds to one SD)",
    "15% of normal population", "10% of normal population",
    "5% of normal population",  "2% of normal population",
    "1% of normal population",
};
inline constexpr int CriterionDefault = 4;

// The description after its opening sentence: each sentence with the blanks
// that precede it.
struct DescriptionSentence {
    const char* blanks;
    const char* text;
};
inline constexpr const char* DescriptionOpening = "This program accompanies the paper by ";
inline constexpr DescriptionSentence DescriptionSentences[] = {
    {"  ", "This program is designed to aid interpretation of an individual's WISC-IV Index "
           "scores."},
    {"  ", "It estimates the percentage of the population expected to obtain a lower score than "
           "the individual on each Index."},
    {"  ", "Users should select a criterion for an abnormally low score using the radio buttons "
           "in the bottom panel- the program will then report the number of abnormally low "
           "scores exhibited by the individual and an estimate of the percentage  of the normal "
           "population expected to exhibit this number or more of abnormally low scores."},
    {"  ", "This latter estimate is based on the results from the Monte Carlo method developed "
           "in the above mentioned paper."},
    {"  ", "The program also estimates the abnormality of DIFFERENCES among the individual's "
           "Index scores."},
    {"  ", "Two options are available for the analysis of differences."},
    {" ", "Either the analysis is based on pairwise comparisons of the Indices, or each index is "
          "compared to the individual's mean Index score."},
    {"  ", "The desired option is selected using the topmost radio buttons."},
    {" ", "For each comparison, the program reports the percentage of the normal population "
          "expected to obtain larger differences (regardless of the sign of the difference) "
          "than those exhibited by the individual."},
    {"  ", "The program also reports the NUMBER of abnormal differences exhibited by the "
           "individual  (using the criterion previously selected by the user using the bottom "
           "radio buttons) and reports the percentage of the normal population expected to "
           "exhibit this number or more of abnormal differences."},
};

// The fixed description shown at the top of the worksheet: the opening, the
// method's reference joined into one sentence, and the sentences after it.
std::string worksheetDescription();

} // namespace korvessa
