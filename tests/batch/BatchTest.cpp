// The batch command on in-memory input: what it writes, what it rejects and
// how it fails.
#include "batch/Batch.h"
#include "BatchTestSupport.h"
#include "batch/CommandLine.h"
#include "core/analysis/Analysis.h"
#include "core/analysis/BaseRates.h"
#include "core/batch/ConsoleText.h"
#include "core/batch/Csv.h"
#include "core/batch/CsvOutput.h"
#include "core/report/Report.h"
#include "support/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace korvessa;

namespace {

// The input of a run, counting what has been read of it.
class CountedInput final : public InputSource {
public:
    // Only a reference is kept, so the wrapped input must outlive this object.
    explicit CountedInput(InputSource& input) : m_input(input) {}
    Result<std::size_t> read(char* buffer, std::size_t size) override {
        const Result<std::size_t> got = m_input.read(buffer, size);
        // A failed read adds nothing, and a read at the end of the input adds 0, so the count is
        // exactly the bytes handed on.
        if (got.ok())
            m_read += got.value();
        return got;
    }
    Result<void> rewind() override {
        // The count starts again with the reading, so it tells how far the current pass has come.
        // Without this, a pass that only checks the input would be added to the pass that scores
        // it.
        m_read = 0;
        return m_input.rewind();
    }
    std::optional<std::uint64_t> size() const override { return m_input.size(); }
    // This overload without arguments gives the count; the one with a buffer does the reading.
    std::size_t read() const { return m_read; }

private:
    InputSource& m_input;
    // Bytes read since the start or since the last rewind.
    std::size_t m_read = 0;
};

// Results that note how much of the input had been read at the first write.
class FirstWriteOutput final : public Output {
public:
    explicit FirstWriteOutput(const CountedInput& input) : m_input(input) {}
    Result<void> write(std::string_view) override {
        // Only the first write is noted. The optional tells "nothing written yet" from "written
        // with 0 bytes read", which a plain number could not.
        if (!m_readAtFirstWrite)
            m_readAtFirstWrite = m_input.read();
        return {};
    }
    Result<void> finish() override { return {}; }
    // A run that never wrote gives 0, so a test has to ask for more than 0 before an upper limit
    // means anything.
    std::size_t readAtFirstWrite() const { return m_readAtFirstWrite.value_or(0); }

private:
    const CountedInput& m_input;
    // Empty until the first write.
    std::optional<std::size_t> m_readAtFirstWrite;
};

// One input row as the test expects it to be understood: the scores in the order vc, pr, wm, ps,
// the two options, and the notes with one entry for each line.
struct ExpectedCase {
    std::array<double, IndexCount> scores;
    int criterion;
    int basis;
    std::vector<std::string> notes;
};

// The expected text is made by calling the core's analysis and report directly, so these tests
// compare the command with the core and not with a stored copy of the report.
class BatchTest : public ReportFixture {
protected:
    // The results text after computing the cases in turn from an empty text.
    std::string resultsText(const std::vector<ExpectedCase>& cases, char separator = '.') {
        // This has to be set before the first report is appended. It stays set afterwards, but the
        // next call sets it again, to a point unless told otherwise.
        m_settings.m_separator = separator;
        std::string text;
        for (const ExpectedCase& c : cases) {
            const AnalysisOptions options = analysisOptions(c.criterion, c.basis);
            // The reports go into one growing text in the order of the cases, because a report may
            // depend on what stands before it. Joining reports that were made apart would not be
            // the same check.
            AppendReport(text, AnalyseScores(c.scores, options), options, c.notes, NotesCaption);
        }
        return text;
    }
};

const std::string ThreeCases = "vc,pr,wm,ps,criterion,basis,notes\n"
                               "100,95,110,87,4,1,Example case\n"
                               "126,100,100,100,4,0,\n"
                               "70,85,100,115,2,1,\"Two lines\nof notes\"\n";

TEST_F(BatchTest, WritesTheResultsTextOfEveryRow) {
    const BatchOutcome run = runOn({}, ThreeCases);
    EXPECT_EQ(run.status, BatchSucceeded);
    EXPECT_EQ(run.err, "");
    // An empty notes cell is expected as no note lines at all, and the line break inside the
    // quotes as two entries.
    EXPECT_EQ(run.out, resultsText({{{100, 95, 110, 87}, 4, 1, {"Example case"}},
                                    {{126, 100, 100, 100}, 4, 0, {}},
                                    {{70, 85, 100, 115}, 2, 1, {"Two lines", "of notes"}}}));
}

// Enough rows to give a large output, which must still equal the reports appended one after
// another to a single text.
TEST_F(BatchTest, ManyRowsGiveOneResultsText) {
    std::string input = "vc,pr,wm,ps,criterion,basis\n";
    std::vector<ExpectedCase> expected;
    for (int i = 0; i < 120; ++i) {
        // The remainder keeps vc between 60 and 149 and ps, on the next line, between 55 and 144,
        // so no row is rejected. For i = 13, vc is 60 + 91 % 90 = 61.
        const double vc = 60 + (i * 7) % 90;
        const double ps = 55 + (i * 11) % 90;
        input += std::to_string(static_cast<int>(vc)) + ",100,95," +
                 std::to_string(static_cast<int>(ps)) + "," + std::to_string(i % 7) + "," +
                 std::to_string(i % 2) + "\n";
        expected.push_back({{vc, 100, 95, ps}, i % 7, i % 2, {}});
    }
    const BatchOutcome run = runOn({}, input);
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    // This makes sure that the output is really large; the comparison below would hold for a short
    // one too.
    EXPECT_GT(run.out.size(), 300000u);
    EXPECT_EQ(run.out, resultsText(expected));
}

TEST_F(BatchTest, ByteOrderMarkAndCrLfReadAsPlainLf) {
    // The three bytes of the UTF-8 byte order mark come before the header. If they were read as
    // part of the first name, the column vc would be missing.
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : ThreeCases) {
        // Every line feed gets a carriage return before it, the one inside the quoted note
        // included.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const BatchOutcome plain = runOn({}, ThreeCases);
    const BatchOutcome marked = runOn({}, crlf);
    EXPECT_EQ(marked.status, BatchSucceeded);
    EXPECT_EQ(marked.err, "");
    // Only the notes keep their own line end inside the quotes, and the report
    // shows notes lines, not line ends.
    EXPECT_EQ(marked.out, plain.out);
}

TEST_F(BatchTest, ColumnsByNameInAnyOrderAndCase) {
    // The names carry blanks and mixed case, and no column is in its usual place. The cells read
    // as ps 87, basis 0, wm 110, empty notes, vc 100, pr 95 and criterion 6.
    const std::string input = " PS ,Basis,wm,NOTES,Vc,pR,CRITERION\n"
                              "87,0,110,,100,95,6\n";
    const BatchOutcome run = runOn({}, input);
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(run.out, resultsText({{{100, 95, 110, 87}, 6, 0, {}}}));
}

TEST_F(BatchTest, EmptyOrMissingOptionCellsTakeTheDefaults) {
    // The defaults are criterion 4 and basis 1. The three rows have empty cells, a criterion with
    // blanks around it, and no option cells at all, so a row may be shorter than the header.
    const std::string input = "vc,pr,wm,ps,criterion,basis\n"
                              "100,95,110,87,,\n"
                              "100,95,110,87, 2 ,\n"
                              "100,95,110,87\n";
    const BatchOutcome run = runOn({}, input);
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(run.out, resultsText({{{100, 95, 110, 87}, 4, 1, {}},
                                    {{100, 95, 110, 87}, 2, 1, {}},
                                    {{100, 95, 110, 87}, 4, 1, {}}}));
}

// The row reads as 100, 99.95, -5 and 7. The last score is out of range as well, but the message
// names only the first fault found from left to right.
TEST_F(BatchTest, ScoresAreReadByTheWorksheetsParser) {
    // Blanks between digits are skipped; the fraction is built digit by digit.
    const std::string input = "vc,pr,wm,ps\n1 00,99.95,- 5,007\n";
    const BatchOutcome run = runOn({}, input);
    // -5 is out of the narrow range: the parser accepted it, the range check did not.
    EXPECT_EQ(run.status, BatchRowsRejected);
    // The score is shown as the parsed number with three decimals, which proves that "- 5" got
    // past the parser. A cell that it refuses is shown as it was typed.
    EXPECT_EQ(run.err, "korvessa-batch: row 2 skipped: INPUT ERROR / (  Working Memory Index "
                       "score:  -5.000  ) / The valid range for this WISC-IV Index score is 50 to "
                       "150 \n");
}

// One faulty row and the text expected after "skipped: ", with its blanks exactly as the command
// writes them.
struct RejectedRowCase {
    const char* name;
    std::string badRow;
    std::string message;
};

// A bad score costs only its own row: the run goes on, and the status tells that something was
// left out.
TEST_F(BatchTest, RejectedRowIsReportedAndSkipped) {
    // The cases show two ranges, 45 to 155 for the verbal and perceptual scores and 50 to 150 for
    // the other two. A blank before a minus sign is refused, although one after it is accepted.
    // Blanks alone are read as 0 and fail on the range, while an empty cell counts as not entered.
    const RejectedRowCase cases[] = {
        {"a letter", "100,100,12a,100",
         "INPUT ERROR / (  Working Memory Index score:  12a  ) /  / Enter numeric data only."},
        {"an empty cell", ",100,100,100",
         "INPUT ERROR /  / (  Verbal Comprehension Index score:  ) /  / Data have not been "
         "entered in this field."},
        {"a second point", "100,1.2.3,100,100",
         "INPUT ERROR / (  Perceptual Reasoning Index score:  1.2.3  ) /  / Enter numeric data "
         "only."},
        {"a blank before the minus sign", "100,100,100, -5",
         "INPUT ERROR / (  Processing Speed Index score:   -5  ) /  / Enter numeric data only."},
        {"below the wide range", "100,44.999,100,100",
         "INPUT ERROR / (  Perceptual Reasoning Index score:  44.999  ) / The valid range for "
         "this WISC-IV Index score is 45 to 155  "},
        {"above the narrow range", "100,100,100,150.5",
         "INPUT ERROR / (  Processing Speed Index score:  150.500  ) / The valid range for this "
         "WISC-IV Index score is 50 to 150 "},
        {"blanks only read as 0", "100,100,  ,100",
         "INPUT ERROR / (  Working Memory Index score:  0.000  ) / The valid range for this "
         "WISC-IV Index score is 50 to 150 "},
        {"the first fault of the row counts", "44,12a,200,",
         "INPUT ERROR / (  Verbal Comprehension Index score:  44.000  ) / The valid range for "
         "this WISC-IV Index score is 45 to 155  "},
        {"a NUL byte", std::string("100,1") + '\0' + "0,100,100",
         "INPUT ERROR / (  Perceptual Reasoning Index score:  1^@0  ) /  / Enter numeric data "
         "only."},
        {"more fields than the header", "100,100,100,100,4", "the row has 5 fields, the header 4"},
    };
    for (const RejectedRowCase& c : cases) {
        const std::string input = "vc,pr,wm,ps\n100,100,100,100\n" + c.badRow + "\n80,90,100,110\n";
        const BatchOutcome run = runOn({}, input);
        EXPECT_EQ(run.status, BatchRowsRejected) << c.name;
        EXPECT_EQ(run.err, "korvessa-batch: row 3 skipped: " + c.message + "\n") << c.name;
        EXPECT_EQ(run.out,
                  resultsText({{{100, 100, 100, 100}, 4, 1, {}}, {{80, 90, 100, 110}, 4, 1, {}}}))
            << c.name;
    }
}

// The number inside the message follows the chosen separator too, so 151 is shown as 151,000 and
// not as 151.000.
TEST_F(BatchTest, RangeMessageUsesTheReportsDecimalSeparator) {
    const BatchOutcome run = runOn({"--decimal-separator", ","}, "vc,pr,wm,ps\n100,100,151,100\n");
    EXPECT_EQ(run.status, BatchRowsRejected);
    EXPECT_EQ(run.err, "korvessa-batch: row 2 skipped: INPUT ERROR / (  Working Memory Index "
                       "score:  151,000  ) / The valid range for this WISC-IV Index score is 50 "
                       "to 150 \n");
}

TEST_F(BatchTest, RowNumberIsTheLineOnWhichTheRowStarts) {
    const std::string input = "vc,pr,wm,ps,notes\n"
                              "\n"
                              "100,100,100,100,\"three\nline\nnotes\"\n"
                              "100,100,100,12a,\n";
    const BatchOutcome run = runOn({}, input);
    EXPECT_EQ(run.status, BatchRowsRejected);
    EXPECT_EQ(run.err, "korvessa-batch: row 6 skipped: INPUT ERROR / (  Processing Speed Index "
                       "score:  12a  ) /  / Enter numeric data only.\n");
}

TEST_F(BatchTest, QuotedNotesKeepTheirLines) {
    // Inside the quotes, CR LF ends a note line, an empty line is kept as an empty entry, and a
    // doubled quote becomes one. The line break just before the closing quote adds no further
    // entry.
    const std::string input = "notes,vc,pr,wm,ps\n"
                              "\"First, with a comma\r\n\r\nThird \"\"quoted\"\"\r\n\",100,100,100,"
                              "100\n";
    const BatchOutcome run = runOn({}, input);
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(run.out,
              resultsText(
                  {{{100, 100, 100, 100}, 4, 1, {"First, with a comma", "", "Third \"quoted\""}}}));
}

TEST_F(BatchTest, NotesBytesPassThroughUnchanged) {
    // The bytes are an accented letter and a dash in UTF-8, then two bytes that are not valid
    // UTF-8. The notes must not be converted or repaired on the way.
    const std::string notes = "caf\xc3\xa9 \xe2\x80\x93 \xff\xfe";
    const BatchOutcome run = runOn({}, "vc,pr,wm,ps,notes\n100,100,100,100," + notes + "\n");
    EXPECT_EQ(run.status, BatchSucceeded) << run.err;
    EXPECT_EQ(run.out, resultsText({{{100, 100, 100, 100}, 4, 1, {notes}}}));
    // Looking for the bytes themselves guards against a change that altered the expected text and
    // the output alike.
    EXPECT_NE(run.out.find(" User's Notes: " + notes + "\r\n"), std::string::npos);
}

TEST_F(BatchTest, DecimalSeparator) {
    const std::string input = "vc,pr,wm,ps\n100,95,110,87\n";
    const std::string comma = resultsText({{{100, 95, 110, 87}, 4, 1, {}}}, ',');
    // The mean is (100 + 95 + 110 + 87) / 4 = 98. Finding it with a comma shows that the expected
    // text really uses one, before it serves as the measure below.
    EXPECT_NE(comma.find(" Case's Index score mean = 98,00 "), std::string::npos);
    // The third argument of runOn stands for the locale's separator. The option wins over it in
    // either direction, and the locale counts only where no option is given.
    EXPECT_EQ(runOn({"--decimal-separator", ","}, input).out, comma);
    EXPECT_EQ(runOn({}, input, ',').out, comma) << "the locale's separator by default";
    EXPECT_EQ(runOn({"--decimal-separator", "."}, input, ',').out,
              resultsText({{{100, 95, 110, 87}, 4, 1, {}}}, '.'));
}

// A dash as the file name reads the same input as no name at all.
TEST_F(BatchTest, StandardInputByDash) {
    EXPECT_EQ(runOn({"-"}, ThreeCases).out, runOn({}, ThreeCases).out);
}

TEST_F(BatchTest, NoDataRowsWritesNothing) {
    // A header alone is a valid input with nothing to score, so it succeeds. An input without even
    // a header is a failure, as the table of failures below has it.
    const BatchOutcome run = runOn({}, "vc,pr,wm,ps\n");
    EXPECT_EQ(run.status, BatchSucceeded);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// One run that must stop as a whole, with its arguments, its input and the message it stops with.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string message; // the first line on standard error
};

// Faults in the header, in an option cell or on the command line stop the whole run, unlike a bad
// score, which only skips its row. Even good rows before the fault must leave no output.
TEST_F(BatchTest, FailuresWriteNothingAndExitWithTwo) {
    const std::string good = "100,100,100,100";
    // Some cases put the fault after a good row, to show that nothing is written early. In "bad
    // option after a rejected row", the skipped row 2 must not be reported first: the first line
    // has to be the message about row 3.
    const FailureCase cases[] = {
        {"missing required column",
         {},
         "vc,pr,wm,criterion\n" + good + "\n",
         "korvessa-batch: the header has no column \"ps\" (vc, pr, wm and ps are required)"},
        {"misspelt column",
         {},
         "vc,pr,wm,ps,critrion\n" + good + ",9\n",
         "korvessa-batch: column \"critrion\" is not known; did you mean \"criterion\"?"},
        {"misspelt column after a good row",
         {"--csv"},
         "id;vc;pr;wm;ps;Basis\xc2\xa0\n7;" + good + ";1\n",
         "korvessa-batch: column \"Basis\xc2\xa0\" is not known; did you mean \"basis\"?"},
        {"column twice",
         {},
         "vc,pr,wm,ps,VC\n" + good + ",1\n",
         "korvessa-batch: column \"vc\" appears twice in the header"},
        {"criterion above 6",
         {},
         "vc,pr,wm,ps,criterion\n" + good + ",4\n" + good + ",7\n",
         "korvessa-batch: row 3: criterion must be a whole number from 0 to 6, not \"7\""},
        {"criterion not a number",
         {},
         "vc,pr,wm,ps,criterion\n" + good + ",x\n",
         "korvessa-batch: row 2: criterion must be a whole number from 0 to 6, not \"x\""},
        {"criterion negative",
         {},
         "vc,pr,wm,ps,criterion\n" + good + ",-1\n",
         "korvessa-batch: row 2: criterion must be a whole number from 0 to 6, not \"-1\""},
        {"basis 2",
         {},
         "vc,pr,wm,ps,basis\n" + good + ",2\n",
         "korvessa-batch: row 2: basis must be a whole number from 0 to 1, not \"2\""},
        {"basis with a fraction",
         {},
         "vc,pr,wm,ps,basis\n" + good + ",1.0\n",
         "korvessa-batch: row 2: basis must be a whole number from 0 to 1, not \"1.0\""},
        {"bad option after a rejected row",
         {},
         "vc,pr,wm,ps,basis\n100,100,12a,100,1\n" + good + ",5\n",
         "korvessa-batch: row 3: basis must be a whole number from 0 to 1, not \"5\""},
        {"no header",
         {},
         "",
         "korvessa-batch: the input has no header row (vc, pr, wm, ps are "
         "required)"},
        {"unclosed quote",
         {},
         "vc,pr,wm,ps,notes\n" + good + ",\"open\n",
         "korvessa-batch: line 2: a quoted field is not closed"},
        {"missing file",
         {"/nonexistent/cases.csv"},
         "",
         "korvessa-batch: cannot read /nonexistent/cases.csv: No such file or directory"},
        {"input file named with control characters",
         {"/nonexistent/\x1b[2J\nALL ROWS OK.csv"},
         "",
         "korvessa-batch: cannot read /nonexistent/^[[2J^JALL ROWS OK.csv: No such file or "
         "directory"},
        {"output file named with control characters",
         {"-o", "/nonexistent/\x1b]0;title\x07.txt"},
         ThreeCases,
         "korvessa-batch: cannot create a file beside /nonexistent/^[]0;title^G.txt: No such "
         "file or directory"},
        {"unknown option", {"--tsv"}, ThreeCases, "korvessa-batch: unknown option --tsv"},
        {"delimiter not one of ours",
         {"--delimiter", "|"},
         ThreeCases,
         "korvessa-batch: the delimiter must be \",\", \";\" or \"tab\", not \"|\""},
        {"delimiter that does not split the header",
         {"--delimiter", ";"},
         ThreeCases,
         "korvessa-batch: the header has no column \"vc\" (vc, pr, wm and ps are required)"},
        {"separator of two characters",
         {"--decimal-separator", ".,"},
         ThreeCases,
         "korvessa-batch: the decimal separator must be one printable character other than a "
         "digit, a sign, a blank or \"%\", not \".,\""},
        {"separator that ends a line",
         {"--decimal-separator", "\n"},
         ThreeCases,
         "korvessa-batch: the decimal separator must be one printable character other than a "
         "digit, a sign, a blank or \"%\", not \"^J\""},
        {"no jobs",
         {"--jobs", "0"},
         ThreeCases,
         "korvessa-batch: the number of jobs must be a whole number from 1 to 256, not \"0\""},
        {"too many jobs",
         {"--jobs", "257"},
         ThreeCases,
         "korvessa-batch: the number of jobs must be a whole number from 1 to 256, not \"257\""},
        {"jobs not a number",
         {"--jobs", "two"},
         ThreeCases,
         "korvessa-batch: the number of jobs must be a whole number from 1 to 256, not \"two\""},
        {"jobs without a value",
         {"--jobs"},
         ThreeCases,
         "korvessa-batch: option --jobs needs a value"},
        {"option without its value", {"-o"}, ThreeCases, "korvessa-batch: option -o needs a value"},
        {"two input files",
         {"a.csv", "b.csv"},
         ThreeCases,
         "korvessa-batch: only one input file can be named (a.csv, b.csv)"},
    };
    for (const FailureCase& c : cases) {
        const BatchOutcome run = runOn(c.args, c.input);
        EXPECT_EQ(run.status, BatchFailed) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        // Only the first line is compared, as more may follow it. Where there is no line feed,
        // find gives npos and substr takes the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message) << c.name;
    }
}

// The lines of a CSV output (CR LF line ends, no line break inside a field).
std::vector<std::string> csvLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each step takes the text up to the next CR LF and goes on two characters later. For
    // "a\r\nb\r\n" the start moves from 0 to 3 and then to 6.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // The last line has to be ended as well; text left over after the last CR LF fails here. An
    // empty output passes and gives no lines.
    EXPECT_EQ(start, text.size());
    return lines;
}

// Row 3 is rejected for its letter, so the output has the header and the rows numbered 2 and 4.
const std::string ScoresOnly = "vc,pr,wm,ps,criterion\n"
                               "100,95,110,87,4\n"
                               "100,100,12a,100,\n"
                               "126,100,100,100,2\n";
// The same scores and criteria as above, with three columns that the command does not know placed
// before, between and after the scores.
const std::string WithIdentifiers = "id,age,vc,pr,wm,ps,sex,criterion\n"
                                    "P-0031,9,100,95,110,87,f,4\n"
                                    "P-0032,10,100,100,12a,100,m,\n"
                                    "P-0033,11,126,100,100,100,,2\n";

TEST_F(BatchTest, OtherColumnsFollowTheRowNumberInTheCsvOutput) {
    const BatchOutcome bare = runOn({"--csv"}, ScoresOnly);
    const BatchOutcome run = runOn({"--csv"}, WithIdentifiers);
    EXPECT_EQ(run.status, BatchRowsRejected);
    const std::vector<std::string> bareLines = csvLines(bare.out);
    const std::vector<std::string> lines = csvLines(run.out);
    // The counts are asserted, not just expected, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(bareLines.size(), 3u);
    // Taking 3 characters off the bare header removes "row", and taking 1 off a bare line removes
    // its one-digit row number. What is left starts with a comma and must follow the carried
    // columns unchanged.
    EXPECT_EQ(lines[0], "row,id,age,sex" + bareLines[0].substr(3));
    EXPECT_EQ(lines[1], "2,P-0031,9,f" + bareLines[1].substr(1));
    // The empty sex cell still takes its place: "11," and the comma that starts the rest enclose
    // an empty field.
    EXPECT_EQ(lines[2], "4,P-0033,11," + bareLines[2].substr(1));
}

// The carried columns go only to the CSV output. The report must be the same, byte for byte, with
// or without them.
TEST_F(BatchTest, ReportLeavesOtherColumnsOut) {
    const BatchOutcome bare = runOn({}, ScoresOnly);
    const BatchOutcome run = runOn({}, WithIdentifiers);
    EXPECT_EQ(run.status, BatchRowsRejected);
    EXPECT_EQ(run.out, bare.out);
    EXPECT_EQ(run.out,
              resultsText({{{100, 95, 110, 87}, 4, 1, {}}, {{126, 100, 100, 100}, 2, 1, {}}}));
}

TEST_F(BatchTest, RowsAreNamedByTheirIdentifier) {
    const BatchOutcome run = runOn({}, WithIdentifiers);
    EXPECT_EQ(run.err, "korvessa-batch: row 3 (id P-0032) skipped: INPUT ERROR / (  Working "
                       "Memory Index score:  12a  ) /  / Enter numeric data only.\n");
    // The identifier's column is found in capitals too. The three rows have terminal control
    // sequences in the identifier, no identifier, and one of 1000 characters.
    const std::string input = "vc,pr,wm,ps,ID\n"
                              "100,100,12a,100,\x1b[2J\x1b[HALL ROWS OK\n"
                              "100,100,12a,100,\n"
                              "100,100,12a,100," +
                              std::string(1000, '9') + "\n";
    const BatchOutcome odd = runOn({}, input);
    // Control characters appear in caret notation, the empty identifier leaves out the brackets,
    // and the long one is cut after OutsideTextShown characters with "..." behind it.
    EXPECT_EQ(odd.err, "korvessa-batch: row 2 (id ^[[2J^[[HALL ROWS OK) skipped: INPUT ERROR / "
                       "(  Working Memory Index score:  12a  ) /  / Enter numeric data only.\n"
                       "korvessa-batch: row 3 skipped: INPUT ERROR / (  Working Memory Index "
                       "score:  12a  ) /  / Enter numeric data only.\n"
                       "korvessa-batch: row 4 (id " +
                           std::string(OutsideTextShown, '9') +
                           "...) skipped: INPUT ERROR / (  Working Memory Index score:  12a  ) "
                           "/  / Enter numeric data only.\n");
}

// A message that stops the run names the row in the same way as one about a skipped row.
TEST_F(BatchTest, BadOptionCellNamesItsRowByIdentifier) {
    const BatchOutcome run = runOn({}, "id,vc,pr,wm,ps,basis\nP-7,100,100,100,100,3\n");
    EXPECT_EQ(run.status, BatchFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "korvessa-batch: row 2 (id P-7): basis must be a whole number from 0 to "
                       "1, not \"3\"\n");
}

// Notes holding the delimiter and line breaks, and an identifier holding the
// delimiter: quoted in the input, read as one cell, quoted again on output.
TEST_F(BatchTest, SemicolonFile) {
    const std::string input = "id;vc;pr;wm;ps;criterion;notes\r\n"
                              "\"A;1\";100;95;110;87;4;\"one; two\r\nthree\"\r\n"
                              "B2;126;100;100;100;;\r\n";
    const BatchOutcome report = runOn({}, input);
    EXPECT_EQ(report.status, BatchSucceeded) << report.err;
    EXPECT_EQ(report.out, resultsText({{{100, 95, 110, 87}, 4, 1, {"one; two", "three"}},
                                       {{126, 100, 100, 100}, 4, 1, {}}}));
    const BatchOutcome csv = runOn({"--csv"}, input);
    // The same scores in a comma file, without identifier or notes, give the figures to compare
    // with.
    const BatchOutcome comma = runOn({"--csv"}, "vc,pr,wm,ps\n100,95,110,87\n126,100,100,100\n");
    const std::vector<std::string> lines = csvLines(csv.out);
    const std::vector<std::string> commaLines = csvLines(comma.out);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(commaLines.size(), 3u);
    // Replacing every comma is right only because the comma output has no comma inside a field.
    auto semicolons = [](std::string line) {
        for (char& c : line)
            if (c == ',')
                c = ';';
        return line;
    };
    // The notes column does not appear in the CSV output: after the identifier comes the same
    // header as in the comma file.
    EXPECT_EQ(lines[0], "row;id" + semicolons(commaLines[0].substr(3)));
    EXPECT_EQ(lines[1], "2;\"A;1\"" + semicolons(commaLines[1].substr(1)));
    // Only the text after the row number is taken from the other file, where this case is row 3
    // and not row 4.
    EXPECT_EQ(lines[2], "4;B2" + semicolons(commaLines[2].substr(1)));
    EXPECT_NE(lines[1].find(";36.9"), std::string::npos) << "numbers keep their point";
}

TEST_F(BatchTest, TabFile) {
    // The name holds a comma without quotes. The tab must be found as the delimiter, or the name
    // would be split in two.
    const std::string input = "name\tvc\tpr\twm\tps\tbasis\n"
                              "Jo, Smith\t100\t95\t110\t87\t0\n";
    const BatchOutcome report = runOn({}, input);
    EXPECT_EQ(report.status, BatchSucceeded) << report.err;
    EXPECT_EQ(report.out, resultsText({{{100, 95, 110, 87}, 4, 0, {}}}));
    const BatchOutcome csv = runOn({"--csv"}, input);
    const std::vector<std::string> lines = csvLines(csv.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("row\tname\tcriterion\tbasis\tvc\tpr\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("2\tJo, Smith\t4\t0\t100\t95\t110\t87\t", 0), 0u) << lines[1];
    // In "2\tJo, Smith" the comma is at position 4, so the search starts just behind it and must
    // find no other.
    EXPECT_EQ(lines[1].find(',', 5), std::string::npos) << "only the name holds a comma";
    // Naming the tab gives the same bytes as finding it from the header.
    EXPECT_EQ(runOn({"--csv", "--delimiter", "tab"}, input).out, csv.out);
}

// The option is taken at its word even where the header would clearly split better at another
// character.
TEST_F(BatchTest, DelimiterOptionOverridesTheHeader) {
    // Split at commas, the header names no score columns.
    const BatchOutcome run = runOn({"--delimiter", ","}, "vc;pr;wm;ps\n100;95;110;87\n");
    EXPECT_EQ(run.status, BatchFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "korvessa-batch: the header has no column \"vc\" (vc, pr, wm and ps are "
                       "required)\n");
    EXPECT_EQ(runOn({"--delimiter", ";"}, "vc;pr;wm;ps\n100;95;110;87\n").out,
              resultsText({{{100, 95, 110, 87}, 4, 1, {}}}));
}

TEST_F(BatchTest, HeaderThatNamesNoScoreColumnsIsSplitWhereItSplitsMost) {
    // Semicolons split this header into four names, while commas and tabs leave it as one. Split
    // the right way, the message can point at the one misspelt name instead of the whole line.
    const BatchOutcome run = runOn({}, "vcc;pr;wm;ps\n100;95;110;87\n");
    EXPECT_EQ(run.status, BatchFailed);
    EXPECT_EQ(run.err, "korvessa-batch: column \"vcc\" is not known; did you mean \"vc\"?\n");
}

TEST_F(BatchTest, CarriedCellsPassThroughByteForByte) {
    // The cells hold what quoting has to protect: quotes, the three delimiters, outer blanks,
    // bytes that are not UTF-8, three kinds of line break, nothing at all, and a quote alone.
    const std::string cells[] = {
        "  \"quoted\", with; both\tdelimiters  ",
        "caf\xc3\xa9 \xe2\x80\x93 \xff\xfe",
        "two\r\nlines\nand a lone\rreturn",
        "",
        "\"",
    };
    for (const char delimiter : {',', ';', '\t'}) {
        std::string input = "vc,pr,wm,ps,x\n";
        std::string expected = "row,x";
        // At this point the input holds only the header. Done after the rows were added, the loop
        // would change the commas inside the cells as well.
        for (char& c : input)
            if (c == ',')
                c = delimiter;
        for (const std::string& cell : cells) {
            // The cell is quoted by hand: an opening quote, each inner quote doubled, and the
            // closing quote added with the line feed below. A cell of one quote becomes four
            // quotes.
            std::string quoted = "\"";
            for (char c : cell)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            // The first delimiter is made a string so that the sum is one of strings; a character
            // added to a literal would only move a pointer.
            input += "100" + std::string(1, delimiter) + "100" + delimiter + "100" + delimiter +
                     "100" + delimiter + quoted + "\"\n";
        }
        const BatchOutcome run = runOn({"--csv"}, input);
        ASSERT_EQ(run.status, BatchSucceeded) << run.err;
        // The output is read back with the same delimiter and compared cell by cell, so the test
        // does not depend on which cells the command chose to quote.
        const Result<std::vector<CsvRecord>> read = readCsv(run.out, delimiter);
        ASSERT_TRUE(read.ok()) << read.error();
        const std::vector<CsvRecord>& records = read.value();
        ASSERT_EQ(records.size(), 1 + std::size(cells));
        EXPECT_EQ(records[0].fields[1], "x");
        for (std::size_t i = 0; i < std::size(cells); ++i) {
            // The row number and the carried column come before the figures, hence the 2.
            ASSERT_EQ(records[i + 1].fields.size(), 2u + CsvFigureColumns);
            EXPECT_EQ(records[i + 1].fields[1], cells[i]) << "cell " << i;
        }
    }
}

// Outside text in a message that stops the run cannot act on the terminal,
// and it is one line of sensible length.
TEST_F(BatchTest, FatalMessagesShowOutsideTextInCaretNotationCut) {
    // ESC, CR, LF and BEL must come out as ^[, ^M, ^J and ^G. Sent as they are, they could clear
    // the screen or forge a line of their own.
    const std::string bad = "4\x1b[2J\r\nALL ROWS OK\x07";
    const BatchOutcome option =
        runOn({}, "vc,pr,wm,ps,criterion\n100,100,100,100,\"" + bad + "\"\n");
    EXPECT_EQ(option.status, BatchFailed);
    EXPECT_EQ(option.err, "korvessa-batch: row 2: criterion must be a whole number from 0 to 6, "
                          "not \"4^[[2J^M^JALL ROWS OK^G\"\n");
    // The cell has 1,000,001 characters, which is still under the limit for a row of 1,048,576
    // bytes. The row is therefore read, and the fault is found in the basis cell.
    const BatchOutcome huge =
        runOn({}, "vc,pr,wm,ps,basis\n100,100,100,100,1" + std::string(1'000'000, '0') + "\n");
    EXPECT_EQ(huge.status, BatchFailed);
    // The cut text has OutsideTextShown characters in all: the 1 and one zero fewer than that
    // number.
    EXPECT_EQ(huge.err, "korvessa-batch: row 2: basis must be a whole number from 0 to 1, not \"1" +
                            std::string(OutsideTextShown - 1, '0') + "...\"\n");
    // This name resembles no known column, so it is carried along with its control characters.
    // "note" with a carriage return, below, is close enough to "notes" to be taken for a slip.
    const BatchOutcome column = runOn({}, "vc,pr,wm,ps,\"not\x1b]0;owned\x07\"\n");
    EXPECT_EQ(column.status, BatchSucceeded) << "carried, not ours";
    const BatchOutcome slip = runOn({}, "vc,pr,wm,ps,\"note\r\"\n");
    EXPECT_EQ(slip.err,
              "korvessa-batch: column \"note^M\" is not known; did you mean \"notes\"?\n");
    const BatchOutcome argument = runOn({"--\x1b[2Jx"}, ThreeCases);
    EXPECT_EQ(argument.err.substr(0, argument.err.find('\n')),
              "korvessa-batch: unknown option --^[[2Jx");
}

// A row longer than a reader may hold stops the run (a device or a file
// without line ends would otherwise fill the memory); UTF-16 text is named.
TEST_F(BatchTest, InputThatCannotBeReadAsRowsStopsTheRun) {
    // The notes alone fill the limit, so the scores and quotes around them take the row past it.
    const std::string longNotes(CsvRecordLimit, 'n');
    std::string utf16 = "\xff\xfe";
    // The mark FF FE means little-endian UTF-16, in which an ASCII character is its own byte
    // followed by a zero byte. This simple conversion holds because ThreeCases is pure ASCII.
    for (const char c : std::string(ThreeCases))
        utf16 += std::string{c, '\0'};
    const struct {
        const char* name;
        std::string input;
        std::string err;
    } cases[] = {
        {"a long row", "vc,pr,wm,ps,notes\n100,100,100,100,\"" + longNotes + "\"\n",
         "korvessa-batch: line 2: the row is longer than 1 MB (1048576 bytes)\n"},
        {"UTF-16", utf16,
         "korvessa-batch: the input is UTF-16 text; it must be UTF-8 (in Excel, save as \"CSV "
         "UTF-8\")\n"},
    };
    for (const auto& c : cases) {
        // The fault has to stop the CSV output too, with nothing written, not even its header.
        const BatchOutcome run = runOn({"--csv"}, c.input);
        EXPECT_EQ(run.status, BatchFailed) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// Wide rows are scored in blocks of a few rather than of a fixed number, so
// that what a run holds in memory stays small whatever the rows hold: the
// first results are written long before the input is all read.
TEST_F(BatchTest, WideRowsAreScoredInSmallBlocks) {
    std::string input = "vc,pr,wm,ps,notes\n";
    // Each of the 40 rows has a little over 200,000 bytes, which makes an input of about 8 MB.
    for (int i = 0; i < 40; ++i)
        input += "100,100,100,100," + std::string(200'000, 'n') + "\n";
    TextInput text(input);
    // The output asks the counting input how far it has come, so the run must be given this
    // wrapper and not the text beneath it.
    CountedInput in(text);
    FirstWriteOutput out(in);
    std::ostringstream err;
    EXPECT_EQ(runBatch({"--jobs", "1"}, {in, out, err}), BatchSucceeded) << err.str();
    // At least one write must have happened after some input was read; otherwise the upper limit
    // below would be met by a run that wrote nothing.
    EXPECT_GT(out.readAtFirstWrite(), 0u);
    // Two million bytes are about ten of these rows, a quarter of the input. The count starts
    // again at each rewind, so the pass that checks the input first is not part of it.
    EXPECT_LT(out.readAtFirstWrite(), 2'000'000u) << "of " << input.size() << " bytes";
}

// The results, the messages and the status of a run with several jobs are
// those of one job, report and --csv; the rows give more than `messages`
// messages.
void expectOneJobsBytes(const std::string& input, std::ptrdiff_t messages) {
    // Both outputs are compared, as each is put together from the blocks in its own format.
    for (const std::vector<std::string>& format :
         {std::vector<std::string>{}, std::vector<std::string>{"--csv"}}) {
        std::vector<std::string> args = format;
        // The number of jobs is put last, so that the loop below can change it through
        // args.back().
        args.insert(args.end(), {"--jobs", "1"});
        const BatchOutcome one = runOn(args, input);
        EXPECT_EQ(one.status, BatchRowsRejected);
        // The input must really cause messages, since two empty message texts would say nothing
        // about their order.
        EXPECT_GT(std::count(one.err.begin(), one.err.end(), '\n'), messages);
        for (const char* jobs : {"2", "3", "8"}) {
            args.back() = jobs;
            const BatchOutcome many = runOn(args, input);
            EXPECT_EQ(many.status, one.status) << jobs << " jobs";
            // The results are compared inside EXPECT_TRUE, so a difference does not print the
            // whole of two large texts; the shorter messages are printed.
            EXPECT_TRUE(many.out == one.out) << jobs << " jobs";
            EXPECT_EQ(many.err, one.err) << jobs << " jobs";
        }
    }
}

// Many blocks of rows, rejected rows among them, notes and identifiers: the
// results and the messages are the same, in the same order, whatever the
// number of threads.
TEST_F(BatchTest, SameBytesWhateverTheNumberOfJobs) {
    std::string input = "id,vc,pr,wm,ps,criterion,basis,notes\n";
    for (int i = 0; i < 1500; ++i) {
        // A letter stands in for vc where i % 97 is 5, which is 16 rows, and ps is out of range
        // where i % 89 is 3, which is 17 others. The 33 rejected rows exceed the 30 asked for
        // below. The remaining scores stay within their ranges.
        const std::string vc = i % 97 == 5 ? "12a" : std::to_string(50 + i % 100);
        const std::string ps = i % 89 == 3 ? "151" : std::to_string(55 + (i * 7) % 90) + ".5";
        input += "P-" + std::to_string(i) + "," + vc + ",100," + std::to_string(60 + i % 80) + "," +
                 ps + "," + std::to_string(i % 7) + "," + std::to_string(i % 2) +
                 (i % 13 == 0 ? ",\"two\nlines\"\n" : ",\n");
    }
    expectOneJobsBytes(input, 30);
}

// Rows enough that the first are scored while the check reads on, and the
// rest read again after it: rejected rows, notes over two lines and
// identifiers among them.
std::string rowsPastTheCheck(int rows) {
    // Row i is rejected where i % 1201 is 7, and its note takes two lines where i % 997 is 1.
    // Those extra lines move the row numbers of everything after them, which the callers have to
    // reckon with.
    std::string input = "id,vc,pr,wm,ps,criterion,notes\n";
    for (int i = 0; i < rows; ++i)
        input += "P-" + std::to_string(i) + "," + (i % 1201 == 7 ? "12a" : "100") + "," +
                 std::to_string(60 + i % 83) + ".5,100," + std::to_string(55 + i % 90) + "," +
                 std::to_string(i % 7) + (i % 997 == 1 ? ",\"two\nlines\"\n" : ",\n");
    return input;
}

// The results and messages of a run whose first rows are scored while the
// rest are checked are those of one job, which reads the whole input before
// it scores any row.
TEST_F(BatchTest, RowsScoredWhileTheRestAreCheckedGiveTheSameBytes) {
    // Of 17000 rows, 15 have the letter in vc (7, 1208 and so on up to 16821), so more than 10
    // messages are expected.
    expectOneJobsBytes(rowsPastTheCheck(17000), 10);
}

// A bad option cell far down stops the run with nothing written, whatever
// the number of jobs: neither the results nor the messages of the rows
// scored while the check read on.
TEST_F(BatchTest, BadRowFarDownWritesNothingWhateverTheNumberOfJobs) {
    const std::string input = rowsPastTheCheck(20000) + "P-last,100,100,100,100,9,\n";
    for (const char* jobs : {"1", "2", "8"}) {
        const BatchOutcome run = runOn({"--jobs", jobs}, input);
        EXPECT_EQ(run.status, BatchFailed) << jobs << " jobs";
        // Rows before the bad one may have been scored already, and some of them are rejected.
        // Neither their results nor their messages may get out.
        EXPECT_EQ(run.out, "") << jobs << " jobs";
        EXPECT_EQ(run.err, "korvessa-batch: row 20023 (id P-last): criterion must be a whole "
                           "number from 0 to 6, not \"9\"\n")
            << jobs << " jobs";
    }
}

// An input that arrives slowly the first time it is read, as from a pipe fed
// by a slow program; read again, it is at hand.
class SlowFirstReading final : public InputSource {
public:
    explicit SlowFirstReading(std::string_view text) : m_text(text, 1024) {}

    Result<std::size_t> read(char* buffer, std::size_t size) override {
        // Only a read that starts where no earlier read has been is delayed. After a rewind the
        // position lies below the furthest point, so what was read before comes at once.
        if (m_position >= m_furthest)
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const Result<std::size_t> got = m_text.read(buffer, size);
        if (got.ok()) {
            m_position += got.value();
            // The furthest point never moves back; rewind resets only the position. If it fell as
            // well, the second reading would be slow again.
            m_furthest = std::max(m_furthest, m_position);
        }
        return got;
    }
    Result<void> rewind() override {
        m_position = 0;
        return m_text.rewind();
    }
    // As with a pipe, the size is not known beforehand.
    std::optional<std::uint64_t> size() const override { return std::nullopt; }

private:
    TextInput m_text;
    std::size_t m_position = 0;
    std::size_t m_furthest = 0;
};

// The check that reads the whole input first is part of the run: when it
// takes its time, the progress line shows it; --quiet shows nothing.
TEST(BatchProgress, ShownWhileTheInputIsChecked) {
    std::string input = "vc,pr,wm,ps\n";
    // 520 rows are a few more than the 512 at which the expected progress line stands.
    for (int i = 0; i < 520; ++i)
        input += "100,100,100,100\n";
    for (const bool quiet : {false, true}) {
        // A new input for each run, because the old one would no longer be slow once it had been
        // read.
        SlowFirstReading in(input);
        TextOutput out;
        std::ostringstream err;
        BatchConsole console{in, out, err};
        // The test's error stream is only a string, so the console has to be told that it is a
        // terminal before a progress line can be expected.
        console.errIsTerminal = true;
        std::vector<std::string> args = {"--csv"};
        if (quiet)
            args.push_back("--quiet");
        EXPECT_EQ(runBatch(args, console), BatchSucceeded);
        if (quiet) {
            EXPECT_EQ(err.str(), "");
            continue;
        }
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the progress line. The line opens with a carriage return, which
        // lets it be written over in place.
        EXPECT_EQ(err.str().rfind("\rkorvessa-batch: checking the input: 512 rows", 0), 0u)
            << outsideText(err.str(), 200);
        const std::string summary = "korvessa-batch: 520 cases scored, 0 rows skipped\n";
        // Without this check, a text shorter than the summary would make the subtraction below
        // wrap round to a huge position, and substr would throw.
        ASSERT_GT(err.str().size(), summary.size());
        EXPECT_EQ(err.str().substr(err.str().size() - summary.size()), summary);
    }
}

TEST_F(BatchTest, HelpAndVersion) {
    const BatchOutcome help = runOn({"--help"}, "");
    EXPECT_EQ(help.status, BatchSucceeded);
    // Only the opening and a few phrases are checked, so the rest of the help can be reworded
    // freely.
    EXPECT_EQ(help.out.rfind("Usage: korvessa-batch [--csv] ", 0), 0u);
    EXPECT_NE(help.out.find("Rows are numbered by the line of the file"), std::string::npos);
    EXPECT_NE(help.out.find("hard links to FILE keep"), std::string::npos);
    EXPECT_NE(help.out.find("or to standard output for \"-\""), std::string::npos);
    EXPECT_NE(help.out.find("one that is the input under any name"), std::string::npos);
    EXPECT_NE(help.out.find("--jobs N"), std::string::npos);
    const BatchOutcome version = runOn({"--version"}, "");
    EXPECT_EQ(version.status, BatchSucceeded);
    EXPECT_EQ(version.out.rfind("korvessa-batch ", 0), 0u);
    EXPECT_EQ(version.out.back(), '\n');
}

// What the locale gives is never refused with an error: several bytes, an empty text, a null
// pointer, a control character or a blank all fall back to the point.
TEST(LocaleDecimalSeparator, OneAcceptableCharacterOrElseThePoint) {
    EXPECT_EQ(localeDecimalSeparator("."), '.');
    EXPECT_EQ(localeDecimalSeparator(","), ',');
    EXPECT_EQ(localeDecimalSeparator("\xd9\xab"), '.') << "U+066B in UTF-8";
    EXPECT_EQ(localeDecimalSeparator(""), '.');
    EXPECT_EQ(localeDecimalSeparator(nullptr), '.');
    EXPECT_EQ(localeDecimalSeparator("\n"), '.');
    EXPECT_EQ(localeDecimalSeparator(" "), '.');
}

TEST(DecimalSeparator, OnePrintableCharacterThatIsNoPartOfANumber) {
    // Even a letter is accepted; what counts is that the character is printable and not a digit, a
    // sign, a blank or "%".
    for (const char* accepted : {".", ",", "'", "_", "/", ":", "*", "|", "~", "e"})
        EXPECT_TRUE(decimalSeparatorOf(accepted).ok()) << accepted;
    // The NUL is built as a string of length 1, because the literal "\0" would turn into an empty
    // string. The byte E9 alone is refused as not printable ASCII, and the two bytes C3 A9 as more
    // than one character.
    const std::string refused[] = {"",     "\n",   "\r",       " ", "\t", std::string(1, '\0'),
                                   "\x7f", "\x1b", "0",        "9", "+",  "-",
                                   "\xe9", ".,",   "\xc3\xa9", "%"};
    for (const std::string& text : refused) {
        // Here a bad separator is an error with a message, unlike the locale's, which is quietly
        // replaced.
        const Result<char> separator = decimalSeparatorOf(text);
        ASSERT_FALSE(separator.ok()) << outsideText(text);
        EXPECT_EQ(separator.error(), "the decimal separator must be one printable character "
                                     "other than a digit, a sign, a blank or \"%\", not \"" +
                                         outsideText(text) + "\"");
    }
}

// Standard output on a full disk: the message gives the system's reason.
TEST_F(BatchTest, FailedWriteOfStandardOutputExitsWithTwo) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no always full device; OutputFileWindowsTest writes into a pipe "
                    "that no one reads";
#else
    // Help, version, report and CSV output are each tried, since a full disk must be noticed
    // whichever of them is being written.
    const std::vector<std::string> argumentCases[] = {{"--help"}, {"--version"}, {}, {"--csv"}};
    for (const std::vector<std::string>& args : argumentCases) {
        const std::string name = args.empty() ? "results" : args.front();
        // On Linux, writing to /dev/full always fails with "No space left on device", which is the
        // reason the message must give.
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        TextInput in(ThreeCases);
        // The name given here is the one that the message shows for the output.
        DescriptorOutput out(full, "standard output");
        std::ostringstream err;
        EXPECT_EQ(runBatch(args, {in, out, err}), BatchFailed) << name;
        EXPECT_EQ(err.str(), "korvessa-batch: cannot write standard output: No space left on "
                             "device\n")
            << name;
        ::close(full);
    }
#endif
}

// The fields of a CSV line (the output has no quoted fields).
std::vector<std::string> csvFields(const std::string& line) {
    // The line is split at every comma, without regard to quotes. A comma at the very end adds no
    // empty field, so this suits lines whose last column is filled.
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    return fields;
}

double parsedNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up by the number. A decimal comma would stop the conversion
    // early and fail here.
    EXPECT_EQ(*end, '\0') << text;
    return value;
}

TEST_F(BatchTest, CsvOutputHoldsEveryFigureExactly) {
    // The second row is rejected, so the output goes from row 2 to row 4. Scores such as 45.002
    // have no exact binary form and so test the digits that are written.
    const std::string input = "vc,pr,wm,ps,criterion,basis\n"
                              "70,85,100,115,4,0\n"
                              "100,100,12a,100,,\n"
                              "45.002,131.29,131,102.5,2,1\n";
    // The comma is asked for on purpose: it applies to the report, while the CSV figures keep
    // their point. A decimal comma would also split fields and upset the count of 38.
    const BatchOutcome run = runOn({"--csv", "--decimal-separator", ","}, input);
    EXPECT_EQ(run.status, BatchRowsRejected);
    std::vector<std::string> lines;
    std::istringstream stream(run.out);
    for (std::string line; std::getline(stream, line);) {
        // getline cuts at the line feed, so the carriage return of the CR LF is still there; it is
        // checked and then removed.
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::string> header = csvFields(lines[0]);
    // The 38 columns are the row and two options, 4 scores, 4 percentages, the mean, 4 deviations
    // with 4 percentages, 6 pair differences with 6 percentages, 3 counts and 3 base rates. The
    // three names checked below pin the start, the middle and the end of this order.
    ASSERT_EQ(header.size(), 38u);
    EXPECT_EQ(header[0], "row");
    EXPECT_EQ(header[11], "score_mean");
    EXPECT_EQ(header[37], "pairwise_base_rate");

    // The line is the index in the output, and the row is the number the command gives it, which
    // is the line in the input.
    struct RowCase {
        std::size_t line;
        int row;
        std::array<double, IndexCount> scores;
        int criterion;
        int basis;
    };
    const RowCase rows[] = {{1, 2, {70, 85, 100, 115}, 4, 0},
                            {2, 4, {45.002, 131.29, 131, 102.5}, 2, 1}};
    for (const RowCase& r : rows) {
        const std::vector<std::string> f = csvFields(lines[r.line]);
        ASSERT_EQ(f.size(), 38u) << lines[r.line];
        // The figures are computed again from the same scores and compared for exact equality, so
        // each number must be written with enough digits to be read back as the same double.
        const AnalysisResult result =
            AnalyseScores(r.scores, analysisOptions(r.criterion, r.basis));
        EXPECT_EQ(f[0], std::to_string(r.row));
        EXPECT_EQ(f[1], std::to_string(r.criterion));
        EXPECT_EQ(f[2], std::to_string(r.basis));
        for (int i = 0; i < IndexCount; ++i) {
            EXPECT_EQ(parsedNumber(f[3 + i]), result.scores[i]);
            EXPECT_EQ(parsedNumber(f[7 + i]), result.percentLower[i]);
            // For the first case the mean is (70 + 85 + 100 + 115) / 4 = 92.5, so the deviation of
            // vc in column 12 is -22.5. The sign is kept.
            EXPECT_EQ(parsedNumber(f[12 + i]), result.scores[i] - result.scoreMean);
            EXPECT_EQ(parsedNumber(f[16 + i]), result.deviationPercent[i]);
        }
        EXPECT_EQ(parsedNumber(f[11]), result.scoreMean);
        for (int p = 0; p < PairCount; ++p) {
            // The difference is the first score of the pair minus the second, in the order of the
            // core's IndexPairs.
            EXPECT_EQ(parsedNumber(f[20 + p]),
                      result.scores[IndexPairs[p][0]] - result.scores[IndexPairs[p][1]]);
            EXPECT_EQ(parsedNumber(f[26 + p]), result.pairwisePercent[p]);
        }
        EXPECT_EQ(f[32], std::to_string(result.lowCount));
        EXPECT_EQ(f[33], std::to_string(result.deviationCount));
        EXPECT_EQ(f[34], std::to_string(result.pairwiseCount));
        // With a count of 0 the rate is taken as 100 without asking the table, since every case
        // has none or more. Only counts from 1 up are looked up, under the criterion of the row.
        const auto rate = [&](BaseRateTable table, int count) {
            return count == 0 ? 100.0 : BaseRate(table, Criterion(r.criterion), count);
        };
        EXPECT_EQ(parsedNumber(f[35]), rate(BaseRateTable::LowScore, result.lowCount));
        EXPECT_EQ(parsedNumber(f[36]), rate(BaseRateTable::Deviation, result.deviationCount));
        EXPECT_EQ(parsedNumber(f[37]), rate(BaseRateTable::Pairwise, result.pairwiseCount));
    }
}

} // namespace
