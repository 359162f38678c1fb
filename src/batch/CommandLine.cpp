/*
 * Turns the argument list into a CommandLine, stopping at the first argument it cannot accept.
 * parseCommandLine walks the list with an index and hands arguments that start with a dash to
 * parseOption, which looks them up in two tables: a flag switches on a bool, an option with a
 * value calls its setter with the argument that follows. The index goes by reference down to
 * takeValue, so a value that was consumed is not read again as an option or an input file. Options
 * not given keep the defaults of CommandLine.
 */
#include "batch/CommandLine.h"

#include "core/batch/ConsoleText.h"

using namespace korvessa;

// This text is separate from the option tables below, so a change to an option there has to be
// carried over here by hand.
const char* const BatchUsage =
    R"(Usage: korvessa-batch [--csv] [--delimiter C] [--decimal-separator C]
                      [--jobs N] [--quiet] [-o FILE] [CASES.csv]

Scores many cases of four WISC-IV Index scores with the same checks, analysis
and report as the desktop program. Reads the cases from CASES.csv, or from
standard input when no file is named (or the name is "-").

Input: CSV with a header row. Columns by name, in any order, in any case:
  vc, pr, wm, ps  the four Index scores (required); each cell is read and
                  checked as the worksheet field of that Index (VC and PR
                  45 to 155, WM and PS 50 to 150; "." as decimal point)
  criterion       0 to 6 for 25%, 15.87%, 15%, 10%, 5%, 2%, 1% (default 4)
  basis           0 pairwise differences, 1 deviations from the case's
                  mean Index score (default 1)
  notes           the case's notes; a quoted cell may hold line breaks,
                  each line becoming a notes line of the report
  any other       carried through, unchanged, into the --csv output (such
                  as an identifier, age or group); the report leaves it out
An empty criterion or basis cell takes the default. A column named like one
of ours but for a letter or two (such as "critrion" or "note") stops the run.
The input is UTF-8 (UTF-16 is refused); a UTF-8 byte-order mark and CR LF or
LF line ends are accepted; empty lines are skipped; a row may be at most 1 MB. Fields are separated by commas, semicolons or tabs, whichever
splits the header into fields that include vc, pr, wm and ps; quote a field
that holds the separator, quotes ("" inside) or line breaks.

Output: the results text that the results window would hold after computing
every accepted row in turn (CR LF line ends), or, with --csv, a header and one
CSV row per accepted case.

Options:
  --csv                  write the figures as CSV, separated as the input is:
                         row, every carried column, options, scores, every
                         percentage, the mean, deviations, differences, counts
                         and base rates (100 for a count of 0), with "." and
                         as many digits as it takes to read each number back
  --delimiter C          the input's field separator: "," ";" or "tab"
                         (default: the one the header uses)
  --decimal-separator C  decimal separator of the report: one printable
                         character other than a digit, a sign, a blank or
                         "%" (default: the one of the locale)
  --jobs N               score on N threads (default: one per core available);
                         the output is the same whatever N
  -q, --quiet            no progress line
  -o FILE                write to FILE, or to standard output for "-": a new
                         file takes its place once the run completes, with
                         FILE's permissions, so that hard links to FILE keep
                         its old content (a symbolic link is followed, also
                         to a file not there yet); an interrupted, killed or
                         failed run leaves FILE as it was; a FILE you may not
                         write, or one that is the input under any name (a
                         link, a hard link), is refused before anything is
                         read
  --help                 show this help and exit
  --version              show the version and exit

Rows are numbered by the line of the file on which they start, the header
being line 1; when there is a column named id, messages name the row by its
id as well ("row 12 (id P-0031) skipped: ..."). A row whose scores are
rejected is reported on standard error with the worksheet's message (line
breaks as " / ", control characters in caret notation such as ^@), and is
skipped; the other rows are still scored.

The whole input is read and checked before anything is written, then read
again row by row as it is scored (an input that is not a regular file, such
as a pipe, is kept in a temporary file for that), so memory does not grow
with the number of rows. A file is read to its end, even one that says it is
empty (as those of /proc do); one that changes while it is scored stops the
run. On a terminal, a run longer than a second shows its progress on standard
error (rows, how much of the input has been read, rows a second, time left)
and ends with a summary.

The results never go into the input: an output file, or standard output, that
is the input's file is refused. A standard stream that is closed is read or
written as closed, never as a file the command opened in its place.

To join the results back to your data, give each row an identifier and score
with --csv: the output's rows carry it, so they can be matched by it (rows
that were skipped have no output row), for example
  korvessa-batch --csv -o scored.csv study.csv
reads id,age,vc,pr,wm,ps and writes row,id,age,criterion,basis,vc,...

Exit status: 0 every row scored; 1 some rows rejected, the others written;
2 no results (a bad option, an unreadable or UTF-16 input, one that changed
while it was scored, an output that is the input, a row longer than 1 MB, a
missing, misspelt or doubled column, a criterion or basis out of range, a
failed write, or too little memory; the file of -o is then left as it was);
128 + N when signal N ended the run (the file of -o is left as it was).
)";

namespace {

// Reads the value of an option that takes one (at args[i + 1]).
Result<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i) {
    // The argument that follows is taken whatever it looks like: "-o --csv" names an output file
    // "--csv" and does not turn CSV on.
    if (i + 1 >= args.size())
        return Failure{"option " + outsideText(args[i]) + " needs a value"};
    // Moves the caller's index onto the value, and the loop in parseCommandLine then steps past
    // it: for --jobs 4 a.csv, i goes from 0 to 1 here and to 2 in the loop, where a.csv is read.
    return args[++i];
}

Result<void> setDecimalSeparator(CommandLine& line, const std::string& value) {
    const Result<char> separator = decimalSeparatorOf(value);
    if (!separator.ok())
        return separator.failure();
    line.decimalSeparator = separator.value();
    return {};
}

Result<void> setJobs(CommandLine& line, const std::string& value) {
    // The length limit keeps the number at 999 or less, so std::stoi cannot throw on an empty,
    // wordy or huge value. "+4" and "4.0" fail the digit test and "0004" is too long, while "016"
    // gives 16.
    const bool digitsOnly = !value.empty() && value.size() <= 3 &&
                            value.find_first_not_of("0123456789") == std::string::npos;
    // 0 stands for text that is not a usable number. It lies below the lower limit, so the next
    // test refuses it with the same message as a real 0 or 300.
    const int jobs = digitsOnly ? std::stoi(value) : 0;
    if (jobs < 1 || jobs > MaxJobs)
        return Failure{"the number of jobs must be a whole number from 1 to " +
                       std::to_string(MaxJobs) + ", not \"" + outsideText(value) + "\""};
    line.jobs = jobs;
    return {};
}

Result<void> setDelimiter(CommandLine& line, const std::string& value) {
    if (value == "tab" || value == "\t")
        line.delimiter = '\t';
    else if (value == "," || value == ";")
        line.delimiter = value[0];
    else
        return Failure{"the delimiter must be \",\", \";\" or \"tab\", not \"" +
                       outsideText(value) + "\""};
    return {};
}

// "-" is standard output, as an input of "-" is standard input.
Result<void> setOutputPath(CommandLine& line, const std::string& value) {
    // An empty name has to be refused here, because an empty outputPath means standard output: -o
    // "" from an unset shell variable would otherwise send the results there.
    if (value.empty())
        return Failure{"option -o needs a file name"};
    line.outputPath = value == "-" ? "" : value;
    return {};
}

// The options that take a value, and what each does with it.
struct ValueOption {
    const char* name;
    Result<void> (*set)(CommandLine& line, const std::string& value);
};
// Names are compared whole and none occurs twice, so the order of the entries does not matter. A
// new option with a value needs a setter and an entry here.
constexpr ValueOption ValueOptions[] = {
    {"--decimal-separator", setDecimalSeparator},
    {"--delimiter", setDelimiter},
    {"--jobs", setJobs},
    {"-o", setOutputPath},
};

// The options that take no value, and the setting each turns on.
struct FlagOption {
    const char* name;
    const char* shortName; // nullptr when there is none
    // A pointer to member, applied to the CommandLine being filled, so that one loop serves every
    // flag.
    bool CommandLine::*setting;
};
constexpr FlagOption FlagOptions[] = {
    {"--help", "-h", &CommandLine::help},
    {"--version", nullptr, &CommandLine::version},
    {"--csv", nullptr, &CommandLine::csv},
    {"--quiet", "-q", &CommandLine::quiet},
};

// Reads the option at args[i] and its value, if it takes one, into line.
Result<void> parseOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& line) {
    const std::string& arg = args[i];
    for (const FlagOption& option : FlagOptions) {
        // shortName is tested first because a std::string must not be compared with a null
        // pointer; --version and --csv have no short name.
        if (arg == option.name || (option.shortName && arg == option.shortName)) {
            line.*option.setting = true;
            return {};
        }
    }
    // An option and its value are two arguments, and short flags cannot be joined: "--jobs=4",
    // "-oout.csv" and "-qh" match no entry and end as unknown options.
    for (const ValueOption& option : ValueOptions) {
        if (arg != option.name)
            continue;
        const Result<std::string> value = takeValue(args, i);
        if (!value.ok())
            return value.failure();
        return option.set(line, value.value());
    }
    return Failure{"unknown option " + outsideText(arg)};
}

} // namespace

// Options and the input name may come in any order. An option given twice is no error: the last
// value wins, so --jobs 2 --jobs 8 leaves 8. Asking for help does not end the parsing, so --help
// followed by an unknown option still fails.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // Kept apart from inputPath because an empty name also counts as a named input: "" followed by
    // a.csv is refused as two inputs.
    bool inputNamed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" has length 1 and so passes as an input name. There is no "--" to end the
        // options, so a file whose name starts with a dash has to be given with a folder, as
        // ./-cases.csv.
        if (arg.size() > 1 && arg[0] == '-') {
            const Result<void> parsed = parseOption(args, i, line);
            if (!parsed.ok())
                return parsed.failure();
        } else if (inputNamed) {
            return Failure{"only one input file can be named (" + outsideText(line.inputPath) +
                           ", " + outsideText(arg) + ")"};
        } else {
            line.inputPath = arg;
            inputNamed = true;
        }
    }
    return line;
}

char localeDecimalSeparator(const char* decimalPoint) {
    // A null pointer becomes an empty text first, since no string can be built from null. Unlike
    // setDecimalSeparator, a refusal here is not reported: the user did not type this character,
    // and the point takes its place.
    const Result<char> separator = decimalSeparatorOf(decimalPoint ? decimalPoint : "");
    return separator.ok() ? separator.value() : '.';
}
