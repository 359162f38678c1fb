// The CSV reader of the batch command.
#include "core/batch/Csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

// What a record should be: the line it starts on, counted from 1, and its fields with the quoting
// removed.
struct ExpectedRecord {
    int line;
    std::vector<std::string> fields;
};

struct CsvCase {
    const char* name;
    std::string text;
    std::vector<ExpectedRecord> records;
};

TEST(Csv, ReadsRecordsAndTheirLines) {
    const CsvCase cases[] = {
        {"plain LF", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"CR LF", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"lone CR", "a,b\r1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"no final line end", "a\n1", {{1, {"a"}}, {2, {"1"}}}},
        {"empty fields", ",x,\n", {{1, {"", "x", ""}}}},
        {"blanks are kept", " a , b \n", {{1, {" a ", " b "}}}},
        {"quoted comma", "\"1,5\",2\n", {{1, {"1,5", "2"}}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{1, {"say \"hi\"", "x"}}}},
        {"empty quoted field", "\"\",x\n", {{1, {"", "x"}}}},
        {"quote inside a plain field stays", "a\"b,c\n", {{1, {"a\"b", "c"}}}},
        {"line breaks inside quotes are kept and counted",
         "n\n\"one\r\ntwo\nthree\"\nlast\n",
         {{1, {"n"}}, {2, {"one\r\ntwo\nthree"}}, {5, {"last"}}}},
        {"empty lines are skipped but counted", "a\n\n\r\n1\n\n", {{1, {"a"}}, {4, {"1"}}}},
        {"nothing at all", "", {}},
    };
    for (const CsvCase& c : cases) {
        const Result<std::vector<CsvRecord>> result = readCsv(c.text);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
        const std::vector<CsvRecord>& records = result.value();
        // Asserted rather than expected, because the loop below indexes both vectors by the same
        // count.
        ASSERT_EQ(records.size(), c.records.size()) << c.name;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(records[i].line, c.records[i].line) << c.name << ", record " << i;
            EXPECT_EQ(records[i].fields, c.records[i].fields) << c.name << ", record " << i;
        }
    }
}

struct CsvErrorCase {
    const char* name;
    std::string text;
    std::string error;
};

TEST(Csv, MalformedQuotingIsAnError) {
    const CsvErrorCase cases[] = {
        {"unclosed quote", "a,b\n1,\"two\n3,4\n", "line 2: a quoted field is not closed"},
        {"text after a closing quote", "a\n\"x\"y\n",
         "line 2: a closing quote must be followed by a comma or the end of the line"},
    };
    for (const CsvErrorCase& c : cases) {
        const Result<std::vector<CsvRecord>> result = readCsv(c.text);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
    }
}

TEST(Csv, QuotingWorksTheSameWithEveryDelimiter) {
    struct DelimiterCase {
        char delimiter;
        std::vector<std::string> lastFields; // of the plain text "e,f;g"
    };
    const DelimiterCase cases[] = {{',', {"e", "f;g"}}, {';', {"e,f", "g"}}, {'\t', {"e,f;g"}}};
    for (const DelimiterCase& c : cases) {
        const std::string d(1, c.delimiter);
        // With a semicolon the text is a;"b;""c""CRLFd";e,f;g and gives four fields: a, then
        // b;"c"CRLFd, then e,f and g. The quoted field holds the delimiter, doubled quotes and a
        // line break at once, and the plain tail shows that the other delimiters are ordinary
        // characters.
        const std::string text = "a" + d + "\"b" + d + "\"\"c\"\"\r\nd\"" + d + "e,f;g\n";
        const Result<std::vector<CsvRecord>> result = readCsv(text, c.delimiter);
        ASSERT_TRUE(result.ok()) << result.error();
        ASSERT_EQ(result.value().size(), 1u);
        std::vector<std::string> expected = {"a", "b" + d + "\"c\"\r\nd"};
        expected.insert(expected.end(), c.lastFields.begin(), c.lastFields.end());
        EXPECT_EQ(result.value()[0].fields, expected) << delimiterName(c.delimiter);
    }
}

TEST(Csv, ClosingQuoteMessageNamesTheDelimiter) {
    // The comma here is plain text to a reader that splits at semicolons, so it counts as text
    // after a closing quote.
    EXPECT_EQ(readCsv("\"x\",y\n", ';').error(),
              "line 1: a closing quote must be followed by a semicolon or the end of the line");
    EXPECT_EQ(readCsv("\"x\";y\n", '\t').error(),
              "line 1: a closing quote must be followed by a tab or the end of the line");
}

// Gives the header's fields, or an empty list with a test failure noted if the read itself failed.
// EXPECT is used because ASSERT can't return from a function that has a value to return.
std::vector<std::string> headerOf(const std::string& text, char delimiter) {
    TextInput input(text);
    const Result<std::vector<std::string>> header = readHeader(input, delimiter);
    EXPECT_TRUE(header.ok());
    return header.ok() ? header.value() : std::vector<std::string>{};
}

// A record has a limit, so that a line that never ends (a device, a file
// without line ends) stops the reading rather than filling the memory.
TEST(Csv, RecordLongerThanTheLimitIsAnError) {
    // One byte over the limit. Three of the thirds below make 3 * 349525 = 1048575 bytes, one
    // under it, so the cases built from them go over only through their delimiters, line breaks
    // and extra letters: the limit is on the whole record, not on one field.
    const std::string wide(CsvRecordLimit + 1, 'x');
    const std::string third(CsvRecordLimit / 3, 'x');
    const std::string tooLong = "line 3: the row is longer than 1 MB (1048576 bytes)";
    const CsvErrorCase cases[] = {
        {"a plain field", "a\n1\n" + wide + "\n", tooLong},
        {"a quoted field over lines", "a\n1\n\"" + third + "\n" + third + "\n" + third + "x\"\n",
         tooLong},
        {"many fields", "a\n1\n" + third + "," + third + "," + third + ",xx\n", tooLong},
        {"NUL bytes without end", "a\n1\n" + std::string(3 * CsvRecordLimit, '\0'), tooLong},
    };
    for (const CsvErrorCase& c : cases) {
        const Result<std::vector<CsvRecord>> result = readCsv(c.text);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
    }
    // With its two quotes the field is exactly CsvRecordLimit bytes long, and the CR LF that ends
    // the row doesn't push it over.
    const std::string fits(CsvRecordLimit - 2, 'x');
    const Result<std::vector<CsvRecord>> atLimit = readCsv("a\n\"" + fits + "\"\r\nb\n");
    ASSERT_TRUE(atLimit.ok()) << atLimit.error();
    EXPECT_EQ(atLimit.value()[1].fields, std::vector<std::string>{fits});
}

// UTF-16 text (as some programs save "Unicode text") reads as nothing useful:
// it is named rather than taken for a header without the score columns.
TEST(Csv, Utf16IsAnError) {
    const std::string message = "the input is UTF-16 text; it must be UTF-8 (in Excel, save as "
                                "\"CSV UTF-8\")";
    // Little-endian and big-endian text, first with a byte order mark and then without, where the
    // NUL beside the first letter has to give it away. The lengths are passed because a string
    // made from the literal alone would end at its first NUL.
    for (const std::string& text :
         {std::string("\xff\xfev\0c\0,\0", 8), std::string("\xfe\xff\0v\0c\0,", 8),
          std::string("v\0c\0,\0p\0r\0", 10), std::string("\0v\0c\0,\0p", 8)}) {
        const Result<std::vector<CsvRecord>> result = readCsv(text);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), message);
    }
    EXPECT_TRUE(readCsv(std::string("ab\0c,d\n", 7)).ok())
        << "a NUL further on is a byte like others";
}

TEST(Csv, Header) {
    // Empty lines before the header are skipped, a line break in quotes belongs to the name, and
    // reading ends with the first record, so "e" is left out.
    EXPECT_EQ(headerOf("\n\na;\"b\nc\";d\ne", ';'), (std::vector<std::string>{"a", "b\nc", "d"}));
    // Malformed quoting is not a failure here but an empty list, the same as for an empty input;
    // headerOf checks that the result is ok in both.
    EXPECT_EQ(headerOf("\"a\"b,c", ','), std::vector<std::string>{}) << "malformed";
    EXPECT_EQ(headerOf("", ','), std::vector<std::string>{});
}

// Only a whole mark at the very start is dropped. Two of its three bytes, or the full mark on a
// later line, are data and stay in the field.
TEST(Csv, ByteOrderMarkIsDropped) {
    const Result<std::vector<CsvRecord>> marked = readCsv("\xEF\xBB\xBFvc,pr\n");
    ASSERT_TRUE(marked.ok());
    EXPECT_EQ(marked.value()[0].fields, (std::vector<std::string>{"vc", "pr"}));
    const Result<std::vector<CsvRecord>> partial = readCsv("\xEF\xBBvc");
    ASSERT_TRUE(partial.ok());
    EXPECT_EQ(partial.value()[0].fields, std::vector<std::string>{"\xEF\xBBvc"});
    const Result<std::vector<CsvRecord>> later = readCsv("a\n\xEF\xBB\xBF");
    ASSERT_TRUE(later.ok());
    EXPECT_EQ(later.value()[1].fields, std::vector<std::string>{"\xEF\xBB\xBF"});
}

// Records from an input handed out in pieces of every size from one byte on
// are the records of the whole text: nothing depends on where a piece ends.
TEST(Csv, PiecesOfAnySizeGiveTheSameRecords) {
    // Holds the sequences that a piece can end inside: the byte order mark, CR LF in and out of
    // quotes, doubled quotes, and a last CR with nothing after it to tell whether an LF follows.
    const std::string text = "\xEF\xBB\xBFid;vc;notes\r\n"
                             "\r\n"
                             "\"A;\"\"1\"\"\";100;\"one\r\ntwo\rthree\"\r\n"
                             "B;\"\";\"\"\"\"\"\"\n"
                             "C;;\r";
    const Result<std::vector<CsvRecord>> whole = readCsv(text, ';');
    ASSERT_TRUE(whole.ok()) << whole.error();
    ASSERT_EQ(whole.value().size(), 4u);
    EXPECT_EQ(whole.value()[1].fields,
              (std::vector<std::string>{"A;\"1\"", "100", "one\r\ntwo\rthree"}));
    // Six quotes are an outer pair around two doubled ones, which leaves two quotes in the field.
    EXPECT_EQ(whole.value()[2].fields, (std::vector<std::string>{"B", "", "\"\""}));
    EXPECT_EQ(whole.value()[3].line, 7);
    EXPECT_EQ(whole.value()[3].fields, (std::vector<std::string>{"C", "", ""}));
    for (std::size_t piece = 1; piece <= text.size(); ++piece) {
        TextInput input(text, piece);
        CsvReader reader(input, ';');
        for (const CsvRecord& expected : whole.value()) {
            CsvRecord record;
            const Result<bool> read = reader.next(record);
            ASSERT_TRUE(read.ok() && read.value()) << "pieces of " << piece;
            EXPECT_EQ(record.line, expected.line) << "pieces of " << piece;
            EXPECT_EQ(record.fields, expected.fields) << "pieces of " << piece;
        }
        // One call past the last record must succeed with false: the end is a value, not a
        // failure.
        CsvRecord record;
        const Result<bool> end = reader.next(record);
        ASSERT_TRUE(end.ok());
        EXPECT_FALSE(end.value()) << "pieces of " << piece;
        // The count includes bytes that reach no field, such as the mark, the empty line and the
        // quotes.
        EXPECT_EQ(reader.bytesRead(), text.size());
    }
}

// A reader started where another left off after any record, on the rest of
// the text, reads the records the first one read after that point, with
// their lines: a run can be split into parts that are read apart.
TEST(Csv, ReadingOnFromAPositionGivesTheRestOfTheRecords) {
    const std::string text = "\xEF\xBB\xBFid;vc;notes\r\n"
                             "\r\n"
                             "\"A;\"\"1\"\"\";100;\"one\r\ntwo\rthree\"\r\n"
                             "B;\"\";x\r"
                             "\n\n"
                             "C;;\r";
    const Result<std::vector<CsvRecord>> whole = readCsv(text, ';');
    ASSERT_TRUE(whole.ok()) << whole.error();
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, text.size()}) {
        TextInput input(text, piece);
        CsvReader reader(input, ';');
        // The first reader moves on by one record in each pass, and a fresh reader takes over from
        // there for all that remain. After the last record the fresh one has nothing left and must
        // report the end at once.
        for (std::size_t after = 0; after < whole.value().size(); ++after) {
            CsvRecord record;
            ASSERT_TRUE(reader.next(record).value());
            const CsvPosition start = reader.position();
            TextInput rest(std::string_view(text).substr(start.offset), piece);
            // The start is passed along with the rest of the text because that text alone can't
            // tell how many lines and bytes came before it, or that a byte order mark is no longer
            // due.
            CsvReader onward(rest, ';', start);
            for (std::size_t i = after + 1; i < whole.value().size(); ++i) {
                CsvRecord expected = whole.value()[i];
                ASSERT_TRUE(onward.next(record).value()) << "after record " << after;
                EXPECT_EQ(record.line, expected.line) << "after record " << after;
                EXPECT_EQ(record.fields, expected.fields) << "after record " << after;
            }
            EXPECT_FALSE(onward.next(record).value()) << "after record " << after;
            // Offsets count from the start of the whole text, not of the rest handed to this
            // reader, so positions from different parts can be compared.
            EXPECT_EQ(onward.position().offset, text.size());
        }
    }
}

// An input that fails after its text, as a disk or a terminal may.
class FailingInput final : public InputSource {
public:
    explicit FailingInput(std::string text) : m_text(std::move(text)) {}
    Result<std::size_t> read(char* buffer, std::size_t size) override {
        // Fails only when all the text has been handed out. A count of 0 here would mean the end
        // of the input, which is the very thing the test must tell apart from an error.
        if (m_given == m_text.size())
            return Failure{"cannot read the test input: Input/output error"};
        // Never more than the buffer holds or the text has left, so the copy stays inside both.
        const std::size_t count = std::min(size, m_text.size() - m_given);
        m_text.copy(buffer, count, m_given);
        m_given += count;
        return count;
    }
    Result<void> rewind() override {
        m_given = 0;
        return {};
    }
    // No size, as for an input whose length can't be known ahead.
    std::optional<std::uint64_t> size() const override { return std::nullopt; }

private:
    std::string m_text;
    std::size_t m_given = 0;
};

TEST(Csv, ReadErrorIsAFailureNotTheEnd) {
    FailingInput input("a,b\n1,2\n3,");
    CsvReader reader(input, ',');
    CsvRecord record;
    ASSERT_TRUE(reader.next(record).value());
    ASSERT_TRUE(reader.next(record).value());
    // The text stops within a third row, "3,". At a true end of input an unfinished line is still
    // a record, but after an error it may be cut short, so it must not be handed out.
    const Result<bool> failed = reader.next(record);
    ASSERT_FALSE(failed.ok());
    // Tells a failed read from malformed text, as next reports both as a failure.
    EXPECT_TRUE(reader.readFailed());
    EXPECT_EQ(failed.error(), "cannot read the test input: Input/output error");
    FailingInput header("vc,pr");
    // A failed read is a failure even for readHeader, which passes over malformed quoting.
    EXPECT_FALSE(readHeader(header, ',').ok());
}

// 2^31 empty lines and then one record, made up as they are read.
class EmptyLinesThenARecord final : public InputSource {
public:
    // Widened before the shift, since 2^31 doesn't fit in a 32-bit int.
    static constexpr std::uint64_t Lines = std::uint64_t{1} << 31;

    Result<std::size_t> read(char* buffer, std::size_t size) override {
        // Once the empty lines are used up the record is given, over several calls if the buffer
        // is small. When it is used up too, copy starts at its very end and returns 0, which ends
        // the input.
        if (m_given == Lines) {
            const std::size_t count = m_record.copy(buffer, size, m_recordGiven);
            m_recordGiven += count;
            return count;
        }
        // The minimum is taken in 64 bits and is at most size, so the cast loses nothing.
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, Lines - m_given));
        std::memset(buffer, '\n', count);
        m_given += count;
        return count;
    }
    Result<void> rewind() override { return {}; }
    std::optional<std::uint64_t> size() const override { return std::nullopt; }

private:
    std::uint64_t m_given = 0;
    std::string m_record = "x\n";
    std::size_t m_recordGiven = 0;
};

TEST(Csv, LineNumbersCountPastTwoToTheThirtyOne) {
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    // The line ends are read one by one, which takes too long in a debug or sanitizer build.
    GTEST_SKIP() << "reads 2 GB: left to optimised builds";
#endif
    EmptyLinesThenARecord input;
    CsvReader reader(input, ',');
    CsvRecord record;
    const Result<bool> read = reader.next(record);
    ASSERT_TRUE(read.ok() && read.value());
    // 2147483649, two more than the largest 32-bit int, so a counter of that type anywhere on the
    // way would show here.
    EXPECT_EQ(record.line, static_cast<std::int64_t>(EmptyLinesThenARecord::Lines) + 1);
    EXPECT_EQ(record.fields, std::vector<std::string>{"x"});
}

} // namespace
