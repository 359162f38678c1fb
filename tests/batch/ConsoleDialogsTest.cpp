// The dialogs of the batch command: messages kept until taken, and shown on
// one line.
#include "batch/ConsoleDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ConsoleMessages, LineBreaksBecomeSlashes) {
    EXPECT_EQ(messageOnOneLine("INPUT ERROR\r(  A  x  )\r\rEnter numeric data only."),
              "INPUT ERROR / (  A  x  ) /  / Enter numeric data only.");
    EXPECT_EQ(messageOnOneLine("a\r\nb\nc"), "a / b / c");
    EXPECT_EQ(messageOnOneLine("Too many steps"), "Too many steps");
}

// A terminal would show them as nothing, or as blanks, which the parser accepts.
TEST(ConsoleMessages, OtherControlCharactersAreShownInCaretNotation) {
    EXPECT_EQ(messageOnOneLine(std::string("(  1") + '\0' + "0  )"), "(  1^@0  )");
    EXPECT_EQ(messageOnOneLine("1\t0\x1b[2J\x7f"), "1^I0^[[2J^?");
    EXPECT_EQ(messageOnOneLine("caf\xc3\xa9 \xff"), "caf\xc3\xa9 \xff");
}

TEST(ConsoleMessages, DialogsKeepMessagesUntilTaken) {
    ConsoleDialogs console(',');
    console.beep();
    console.warning("first");
    EXPECT_FALSE(console.confirm("second"));
    console.errorReport("third");
    EXPECT_EQ(console.decimalSeparator(), ',');
    EXPECT_EQ(console.takeMessages(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(console.takeMessages().empty());
}

} // namespace
