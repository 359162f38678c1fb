// The texts of the browser page's batch scoring, which scores a CSV file of
// cases as korvessa-batch does: its controls, and what it says of the file.
#pragma once

namespace korvessa::BatchPageTexts {

inline constexpr const char* SectionTitle = "Batch scoring";
inline constexpr const char* Description =
    "Scores every case of a CSV file (columns vc, pr, wm, ps, and optionally criterion, basis, "
    "notes and any others) as korvessa-batch does, here on this computer.";
inline constexpr const char* FileLabel = "CSV file of cases:";
inline constexpr const char* DropText = "or drop a CSV file here";
inline constexpr const char* OutputLegend = "Output";
inline constexpr const char* ReportChoice = "Report";
inline constexpr const char* CsvChoice = "CSV figures";
inline constexpr const char* DelimiterLabel = "Field separator:";
inline constexpr const char* DelimiterFromHeader = "as the header has it";
inline constexpr const char* DelimiterComma = "comma";
inline constexpr const char* DelimiterSemicolon = "semicolon";
inline constexpr const char* DelimiterTab = "tab";
inline constexpr const char* DecimalSeparatorLabel = "Decimal separator of the report:";
inline constexpr const char* WorkersLabel = "Workers:";
inline constexpr const char* ScoreButton = "Score";
inline constexpr const char* CancelButton = "Cancel";
inline constexpr const char* SaveResultsButton = "Save results";
inline constexpr const char* SaveMessagesButton = "Save messages";
inline constexpr const char* ProgressLabel = "Progress";
inline constexpr const char* CheckingText = "Checking the file...";
inline constexpr const char* ScoringText = "Scoring...";
inline constexpr const char* CancelledText = "Cancelled: nothing was saved.";
inline constexpr const char* MessagesLabel = "Messages by row";
// What stopped a run, before the reason, in the status and first among the
// messages.
inline constexpr const char* StoppedPrefix = "The run stopped and saved nothing: ";
// A file chosen or dropped while a run goes on is refused.
inline constexpr const char* FileLockedText =
    "The file cannot be changed while it is scored; Cancel the run first.";
// What a run saves is named after its input ("cases.csv" gives
// "cases-results.txt"); the names alone where the input's name leaves nothing.
inline constexpr const char* ReportFileSuffix = "-results.txt";
inline constexpr const char* CsvFileSuffix = "-results.csv";
inline constexpr const char* MessagesFileSuffix = "-messages.txt";
inline constexpr const char* ReportFileName = "results.txt";
inline constexpr const char* CsvFileName = "results.csv";
inline constexpr const char* MessagesFileName = "messages.txt";
// Why a chosen file could not be read again.
inline constexpr const char* FileUnreadableText = "the file has changed or cannot be read";

} // namespace korvessa::BatchPageTexts
