// The dialogs of the batch command: messages kept until taken.
#include "batch/ConsoleDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ConsoleDialogs, KeepMessagesUntilTaken) {
    ConsoleDialogs console;
    console.beep();
    console.warning("first");
    EXPECT_FALSE(console.confirm("second"));
    console.errorReport("third");
    EXPECT_EQ(console.takeMessages(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(console.takeMessages().empty());
}

} // namespace
