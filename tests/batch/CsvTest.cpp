// The CSV reader of the batch command.
#include "batch/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds short texts to the CSV reader and compares the outcome exactly. Tables drive readCsv over
// well-formed and malformed text, checking fields, starting lines and error messages; further
// tests repeat the quoting rules with other delimiters and cover readFirstCsvRecord and
// withoutByteOrderMark.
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
        // Must stop the test on a mismatch, since the loop below indexes records by the expected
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
    // The same five characters split differently: the comma gives e and f;g, the semicolon gives
    // e,f and g, and the tab leaves them whole.
    const DelimiterCase cases[] = {{',', {"e", "f;g"}}, {';', {"e,f", "g"}}, {'\t', {"e,f;g"}}};
    for (const DelimiterCase& c : cases) {
        const std::string d(1, c.delimiter);
        // With a semicolon this is a;"b;""c""\r\nd";e,f;g, so the quoted field holds the
        // delimiter, doubled quotes and a line break at once.
        const std::string text = "a" + d + "\"b" + d + "\"\"c\"\"\r\nd\"" + d + "e,f;g\n";
        const Result<std::vector<CsvRecord>> result = readCsv(text, c.delimiter);
        ASSERT_TRUE(result.ok()) << result.error();
        // One record, because the line break inside the quotes must not end it.
        ASSERT_EQ(result.value().size(), 1u);
        std::vector<std::string> expected = {"a", "b" + d + "\"c\"\r\nd"};
        expected.insert(expected.end(), c.lastFields.begin(), c.lastFields.end());
        EXPECT_EQ(result.value()[0].fields, expected) << delimiterName(c.delimiter);
    }
}

TEST(Csv, ClosingQuoteMessageNamesTheDelimiter) {
    // The comma after the closing quote is ordinary text when the delimiter is a semicolon, hence
    // the error.
    EXPECT_EQ(readCsv("\"x\",y\n", ';').error(),
              "line 1: a closing quote must be followed by a semicolon or the end of the line");
    EXPECT_EQ(readCsv("\"x\";y\n", '\t').error(),
              "line 1: a closing quote must be followed by a tab or the end of the line");
}

TEST(Csv, FirstRecord) {
    // Leading empty lines are passed over, the quoted line break stays in its field, and reading
    // ends before e.
    EXPECT_EQ(readFirstCsvRecord("\n\na;\"b\nc\";d\ne", ';').fields,
              (std::vector<std::string>{"a", "b\nc", "d"}));
    // Malformed text yields no fields, just as empty text does, so the fields alone don't tell the
    // two apart.
    EXPECT_EQ(readFirstCsvRecord("\"a\"b,c", ',').fields, std::vector<std::string>{})
        << "malformed";
    EXPECT_EQ(readFirstCsvRecord("", ',').fields, std::vector<std::string>{});
}

TEST(Csv, ByteOrderMarkIsDropped) {
    // A hex escape takes in every hex digit that follows it; the v ends this one, while a text
    // starting with a to f or a digit would need a split literal.
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBFvc,pr"), "vc,pr");
    EXPECT_EQ(withoutByteOrderMark("vc,pr"), "vc,pr");
    // Two of the mark's three bytes are not a mark and stay in the text.
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

} // namespace
