// Text on its way to the terminal: core messages on one line, and outside
// text that cannot act on the terminal.
#include "core/batch/ConsoleText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvessa;

namespace {

TEST(ConsoleText, LineBreaksOfAMessageBecomeSlashes) {
    EXPECT_EQ(messageOnOneLine("INPUT ERROR\r(  A  x  )\r\rEnter numeric data only."),
              "INPUT ERROR / (  A  x  ) /  / Enter numeric data only.");
    EXPECT_EQ(messageOnOneLine("a\r\nb\nc"), "a / b / c");
    EXPECT_EQ(messageOnOneLine("Too many steps"), "Too many steps");
}

// A core message's lines, and a line break that a quoted cell brought into a
// line, all become slashes on the one line.
TEST(ConsoleText, FailureOnOneLine) {
    const Failure rejected{
        std::vector<std::string>{"INPUT ERROR", "(  A  1\r\n2  )", "", "Enter numeric data only."}};
    EXPECT_EQ(failureOnOneLine(rejected),
              "INPUT ERROR / (  A  1 / 2  ) /  / Enter numeric data only.");
    EXPECT_EQ(failureOnOneLine(Failure{"Too many steps", FailureMeaning::IntegrationWarning}),
              "Too many steps");
}

// A terminal would show them as nothing, or as blanks, which the parser accepts.
TEST(ConsoleText, OtherControlCharactersOfAMessageAreShownInCaretNotation) {
    EXPECT_EQ(messageOnOneLine(std::string("(  1") + '\0' + "0  )"), "(  1^@0  )");
    EXPECT_EQ(messageOnOneLine("1\t0\x1b[2J\x7f"), "1^I0^[[2J^?");
    EXPECT_EQ(messageOnOneLine("caf\xc3\xa9 \xff"), "caf\xc3\xa9 \xff");
    EXPECT_EQ(messageOnOneLine("(  \xc2\x9b"
                               "2J  )"),
              "(  M-^[2J  )")
        << "U+009B, a C1 CSI";
    EXPECT_EQ(messageOnOneLine("(  \x9b"
                               "2J  )"),
              "(  M-^[2J  )")
        << "0x9B alone, the 8-bit CSI";
}

TEST(ConsoleText, LongMessageIsCut) {
    const std::string cell(10'000'000, '7');
    const std::string line = messageOnOneLine("INPUT ERROR\r(  A  " + cell + "  )");
    // The line break became " / ", two characters more.
    EXPECT_EQ(line.size(), MessageShown + 2 + 3);
    EXPECT_EQ(line.substr(0, 22), "INPUT ERROR / (  A  77");
    EXPECT_EQ(line.substr(line.size() - 5), "77...");
}

struct OutsideTextCase {
    const char* name;
    std::string text;
    std::size_t shown;
    std::string visible;
};

TEST(ConsoleText, OutsideTextCannotActOnTheTerminal) {
    const OutsideTextCase cases[] = {
        {"plain", "age", 60, "age"},
        {"line breaks too", "a\r\nb\x07", 60, "a^M^Jb^G"},
        {"escape sequence", "\x1b[2J\x1b[HALL ROWS OK", 60, "^[[2J^[[HALL ROWS OK"},
        {"delete and NUL", std::string("x\x7f") + '\0', 60, "x^?^@"},
        {"UTF-8 kept", "caf\xc3\xa9", 60, "caf\xc3\xa9"},
        {"cut", "abcdefgh", 5, "abcde..."},
        {"exactly the limit", "abcde", 5, "abcde"},
        {"not inside a UTF-8 sequence", "abcd\xc3\xa9", 5, "abcd..."},
        {"a four-byte sequence", "a\xf0\x9f\x98\x80z", 3, "a..."},
        {"C1 escape introducer",
         "a\xc2\x9b"
         "2Jb",
         60, "aM-^[2Jb"},
        {"first and last C1, then a no-break space", "\xc2\x80\xc2\x9f\xc2\xa0", 60,
         "M-^@M-^_\xc2\xa0"},
        {"C1 not cut in two", "abcd\xc2\x9b", 5, "abcd..."},
        {"a lone C1 byte",
         "a\x9b"
         "2Jb",
         60, "aM-^[2Jb"},
        {"a C1 byte after a sequence cut short", "\xe2\x9bx\x80", 60, "\xe2M-^[xM-^@"},
        {"continuation bytes of whole sequences kept", "\xe2\x82\xac \xe2\x80\x9c", 60,
         "\xe2\x82\xac \xe2\x80\x9c"},
    };
    for (const OutsideTextCase& c : cases)
        EXPECT_EQ(outsideText(c.text, c.shown), c.visible) << c.name;
}

// A path is cut only where no real one reaches, and cannot act on the terminal.
TEST(ConsoleText, ShownPath) {
    EXPECT_EQ(shownPath("/data/\x1b[2J\nALL ROWS OK.csv"), "/data/^[[2J^JALL ROWS OK.csv");
    const std::string deep = "/" + std::string(PathShown, 'd');
    EXPECT_EQ(shownPath(deep), deep.substr(0, PathShown) + "...");
    EXPECT_EQ(shownPath(deep.substr(0, PathShown)), deep.substr(0, PathShown));
}

TEST(ConsoleText, OutsideTextIsCutByDefault) {
    const std::string shown = outsideText(std::string(10'000'000, 'x'));
    EXPECT_EQ(shown, std::string(OutsideTextShown, 'x') + "...");
}

} // namespace
