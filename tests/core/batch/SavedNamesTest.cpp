// The names offered for a run's results and messages: the input's own,
// made safe for a file name.
#include "core/batch/SavedNames.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvessa;

namespace {

TEST(SavedNames, TheInputsNameWithoutItsExtensionThenTheSuffix) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"cases.csv", "cases-results.txt"},
        {"clinic.2024.tsv", "clinic.2024-results.txt"},
        {"no extension", "no extension-results.txt"},
        {".hidden", "hidden-results.txt"},
        // What no file system takes in a name, and what a terminal would act on.
        {"a/b\\c:d*e?f\"g<h>i|j.csv", "a_b_c_d_e_f_g_h_i_j-results.txt"},
        {std::string("x\x1b[2J\ny") + '\0' + ".csv", "x_[2J_y_-results.txt"},
        {"  .cases. .csv", "cases-results.txt"},
        // Nothing left: the plain name.
        {".csv", "csv-results.txt"},
        {" . .csv", "results.txt"},
        {"", "results.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(savedFileName(c.input, "-results.txt", "results.txt"), c.expected) << c.input;
}

TEST(SavedNames, ALongNameIsCutBetweenCharacters) {
    const std::string stem = std::string(SavedNameStemShown - 1, 'a') + "\xc3\xa9";
    EXPECT_EQ(savedFileName(stem + ".csv", "-m.txt", "m.txt"),
              std::string(SavedNameStemShown - 1, 'a') + "-m.txt");
    const std::string fits = std::string(SavedNameStemShown, 'b');
    EXPECT_EQ(savedFileName(fits + "bbb.csv", "-m.txt", "m.txt"), fits + "-m.txt");
}

} // namespace
