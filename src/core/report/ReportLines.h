// The fixed texts and format strings of the report, in the order the report
// writes them. Format strings use printf conversions (%W.Df, %Wd, %%) that the
// report fills in with its own number formatting.
#pragma once

#include <array>
#include <string_view>

namespace korvessa {

// Separator before a report appended to a text that is not empty.
inline constexpr std::string_view ReportSeparatorRule =
    "----------------------------------------------------------------------------------------------"
    "---------";

// Title and reference.
inline constexpr std::string_view ReportPaperHeading =
    " THIS PROGRAM IMPLEMENTS METHODS DEVELOPED IN THE FOLLOWING PAPER:";

// Notes: later lines are indented as far as the first line's prefix is with
// the caption "User's Notes:"; a line of one blank closes the block.
inline constexpr int ReportNotesIndent = 15;
inline constexpr std::string_view ReportNotesEnd = " ";

// Inputs.
inline constexpr std::string_view ReportInputsHeading = " INPUTS:";
inline constexpr std::string_view ReportDeviationDefinition =
    " An abnormally large DEVIATION score has been defined as a deviation exhibited by less than ";
inline constexpr std::string_view ReportPairwiseDefinition =
    " An abnormally large PAIRWISE difference has been defined as a difference exhibited by less "
    "than ";

struct ReportCriterionText {
    std::string_view lowScoreSentence;
    std::string_view populationLine;
};

// By criterion (0 to 6).
inline constexpr std::array<ReportCriterionText, 7> ReportCriterionTexts = {{
    {" An abnormally LOW score has been defined as a score exhibited by less than 25% of the "
     "population.",
     " 25% of the population, regardless of sign."},
    {" An abnormally LOW score has been defined as a score exhibited by less than 15.87% of the "
     "population.",
     " 15.87% of the population, regardless of sign."},
    {" An abnormally LOW score has been defined as a score exhibited by less than 15% of the "
     "population.",
     " 15% of the population, regardless of sign."},
    {" An abnormally LOW score has been defined as a score exhibited by less than 10% of the "
     "population.",
     " 10% of the population, regardless of sign."},
    {" An abnormally LOW score has been defined as a score exhibited by less than 5% of the "
     "population.",
     " 5% of the population, regardless of sign."},
    {" An abnormally LOW score has been defined as a score exhibited by less than 2% of the "
     "population.",
     " 2% of the population, regardless of sign."},
    {" An abnormally LOW score has been defined as a score exhibited by less than 1% of the "
     "population.",
     " 1% of the population, regardless of sign."},
}};

// Scores and abnormally low scores.
inline constexpr std::string_view ReportOutputsHeading = " OUTPUTS:";
inline constexpr std::string_view ReportScoreRule =
    " __________________________________________________________________________________________";
inline constexpr std::string_view ReportScoreHeader =
    "  Index                             Score      % obtaining lower score          ";
// Fields: the score, the percentage obtaining a lower score. Order VC, PR, WM, PS.
inline constexpr std::array<std::string_view, 4> ReportScoreRows = {{
    "  Verbal Comprehension Index   : %6.0f        %13.2f%%    ",
    "  Perceptual Reasoning Index   : %6.0f        %13.2f%%   ",
    "  Working Memory Index         : %6.0f        %13.2f%% ",
    "  Processing Speed Index       : %6.0f        %13.2f%%",
}};
inline constexpr std::string_view ReportScoreEndRule =
    " _________________________________________________________________________________________";
inline constexpr std::string_view ReportLowCountLine =
    " NUMBER of case's Index scores classified as abnormally low = %2d";
inline constexpr std::string_view ReportLowRateHeading =
    " PERCENTAGE of normal population expected to exhibit this number or more of abnormally low "
    "scores:";
inline constexpr std::string_view ReportLowRateLine = " Percentage = %3.2f%%";
inline constexpr std::string_view ReportLowRateNone = " Percentage = 100%";

// Deviation section (difference basis 1).
inline constexpr std::string_view ReportDeviationHeading =
    " Deviations of each Index from case's Index mean - percentage of population estimated to";
inline constexpr std::string_view ReportDeviationHeadingEnd =
    " obtain larger deviation scores regardless of sign :";
inline constexpr std::string_view ReportMeanLine = " Case's Index score mean = %3.2f ";
inline constexpr std::string_view ReportDeviationRule =
    " ___________________________________________________________________________________________";
inline constexpr std::string_view ReportDeviationHeader =
    "  Index                            Deviation            % obtaining larger deviation       ";
// Fields: the score minus the mean, the percentage obtaining a larger deviation.
inline constexpr std::array<std::string_view, 4> ReportDeviationRows = {{
    " VC minus mean                %11.2f      %26.3f%%   ",
    " PR minus mean                %11.2f      %26.3f%%   ",
    " WM minus mean                %11.2f      %26.3f%%   ",
    " PS minus mean                %11.2f      %26.3f%%   ",
}};
inline constexpr std::string_view ReportDeviationCountLine =
    " NUMBER of case's deviation scores that meet criterion for abnormality = %2d";
inline constexpr std::string_view ReportDeviationRateLine =
    " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
    "deviations=%3.2f%%";
inline constexpr std::string_view ReportDeviationRateNone =
    " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
    "deviations= 100%";

// Pairwise section (difference basis 0).
inline constexpr std::string_view ReportPairwiseHeading =
    " Pairwise differences between WISC-IV Indices - percentage of population estimated to";
inline constexpr std::string_view ReportPairwiseHeadingEnd =
    " obtain larger differences (regardless of sign) :";
inline constexpr std::string_view ReportPairwiseRule =
    " ___________________________________________________________________________________________";
inline constexpr std::string_view ReportPairwiseHeader =
    "  Index Pair                       Difference         % obtaining larger difference       ";
// Fields: the first score minus the second, the percentage obtaining a larger
// difference. Pair order VC-PR, VC-WM, VC-PS, PR-WM, PR-PS, WM-PS.
inline constexpr std::array<std::string_view, 6> ReportPairwiseRows = {{
    " VC minus PR             %15.0f     %26.3f%%  ",
    " VC minus WM             %15.0f     %26.3f%% ",
    " VC minus PS             %15.0f     %26.3f%% ",
    " PR minus WM             %15.0f     %26.3f%% ",
    " PR minus PS             %15.0f     %26.3f%% ",
    " WM minus PS             %15.0f     %26.3f%% ",
}};
inline constexpr std::string_view ReportPairwiseEndRule =
    " __________________________________________________________________________________________";
inline constexpr std::string_view ReportPairwiseCountLine =
    " NUMBER of case's pairwise differences that meet criterion for abnormality = %2d ";
inline constexpr std::string_view ReportPairwiseRateLine =
    " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
    "differences=%3.2f%%";
inline constexpr std::string_view ReportPairwiseRateNone =
    " PERCENTAGE of normal population expected to exhibit this number or more of abnormal "
    "differences= 100%";

} // namespace korvessa
