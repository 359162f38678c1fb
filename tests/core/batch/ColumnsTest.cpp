// The columns of the input by the names of its header: ours, carried ones,
// the identifier, and the names that look like a slip of ours.
#include "core/batch/Columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvessa;

namespace {

TEST(Columns, OursByNameInAnyOrderCaseAndBlanksOthersCarriedInOrder) {
    // Positions count from 0 over the whole header, so " Ps " is 1 and "Criterion" is 8. Blanks
    // around a name and its case play no part in the match.
    const Result<Columns> mapped =
        mapColumns({"ID", " Ps ", "age", "notes", "VC", "pr", "sex", "wm", "Criterion"});
    ASSERT_TRUE(mapped.ok()) << mapped.error();
    const Columns& columns = mapped.value();
    EXPECT_EQ(columns.field[ColumnVc], 4);
    EXPECT_EQ(columns.field[ColumnPr], 5);
    EXPECT_EQ(columns.field[ColumnWm], 7);
    EXPECT_EQ(columns.field[ColumnPs], 1);
    EXPECT_EQ(columns.field[ColumnCriterion], 8);
    // -1 marks a column of ours that the header lacks; this is no error for an optional one.
    EXPECT_EQ(columns.field[ColumnBasis], -1);
    EXPECT_EQ(columns.field[ColumnNotes], 3);
    // The identifier at 0 is carried like "age" and "sex"; its place is noted in id as well, not
    // instead.
    EXPECT_EQ(columns.carried, (std::vector<int>{0, 2, 6}));
    EXPECT_EQ(columns.id, 0);
    EXPECT_EQ(columns.count, 9u);
}

TEST(Columns, IdentifierIsTheFirstColumnNamedId) {
    // "idx" at 4 is no identifier, " Id " at 5 is the first match, and the "id" at 6 is merely
    // carried.
    const Result<Columns> mapped = mapColumns({"vc", "pr", "wm", "ps", "idx", " Id ", "id"});
    ASSERT_TRUE(mapped.ok()) << mapped.error();
    EXPECT_EQ(mapped.value().id, 5);
    EXPECT_EQ(mapped.value().carried, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(mapColumns({"vc", "pr", "wm", "ps"}).value().id, -1);
}

// Names a researcher's file may well hold, none of them near ours.
TEST(Columns, OtherNamesAreCarried) {
    // Two-letter names get less latitude: "wc", "nr" and "vs" each differ from one of ours by one
    // replaced letter and still pass, while the next test stops an added letter ("vcc"), a missing
    // one ("p") and a swap ("sp").
    const std::vector<std::string> names = {
        "id", "age", "sex", "group", "site",    "name",   "date",     "visit", "score", "x",
        "",   "nr",  "wc",  "vs",    "subject", "vc_old", "comments", "class", "row"};
    for (const std::string& name : names) {
        const Result<Columns> mapped = mapColumns({"vc", "pr", "wm", "ps", name});
        ASSERT_TRUE(mapped.ok()) << name << ": " << mapped.error();
        // The four score columns take 0 to 3, so the fifth name is at 4.
        EXPECT_EQ(mapped.value().carried, std::vector<int>{4}) << name;
    }
}

struct MisspeltCase {
    std::string name;
    std::string meant;
};

TEST(Columns, NameOneOrTwoLettersFromOursStops) {
    // The slips cover a letter missing, added or replaced, two neighbours swapped, and two letters
    // replaced ("Criterium"). The bytes after "Basis" are a UTF-8 no-break space, which is not
    // trimmed as a blank and so counts as a slip.
    const MisspeltCase cases[] = {
        {"critrion", "criterion"},
        {"Criterium", "criterion"},
        {"citerion", "criterion"},
        {"crtierion", "criterion"},
        {"Basis\xc2\xa0", "basis"},
        {"bases", "basis"},
        {"note", "notes"},
        {"Notes2", "notes"},
        {"vcc", "vc"},
        {"VCI", "vc"},
        {"wmi", "wm"},
        {"p", "pr"},
        {"sp", "ps"},
        {"cv", "vc"},
    };
    for (const MisspeltCase& c : cases) {
        const Result<Columns> mapped = mapColumns({"vc", "pr", "wm", "ps", c.name});
        ASSERT_FALSE(mapped.ok()) << c.name;
        EXPECT_EQ(mapped.error(),
                  "column \"" + c.name + "\" is not known; did you mean \"" + c.meant + "\"?")
            << c.name;
    }
}

TEST(Columns, MisspeltNameIsShownAsOutsideText) {
    // The name is two changes from "notes", so it reaches the message, where its escape byte must
    // appear as ^[ and not act on a terminal.
    const Result<Columns> mapped = mapColumns({"vc", "pr", "wm", "ps", "not\x1b"});
    ASSERT_FALSE(mapped.ok());
    EXPECT_EQ(mapped.error(), "column \"not^[\" is not known; did you mean \"notes\"?");
}

TEST(Columns, OursTwiceStops) {
    // Repeats are found after trimming and folding case, and the message gives our spelling, not
    // the " VC" of the header.
    const Result<Columns> mapped = mapColumns({"vc", "pr", "wm", "ps", " VC"});
    ASSERT_FALSE(mapped.ok());
    EXPECT_EQ(mapped.error(), "column \"vc\" appears twice in the header");
}

TEST(Columns, ScoreColumnsAreRequired) {
    const Result<Columns> mapped = mapColumns({"id", "vc", "pr", "wm", "criterion"});
    ASSERT_FALSE(mapped.ok());
    EXPECT_EQ(mapped.error(), "the header has no column \"ps\" (vc, pr, wm and ps are required)");
}

TEST(Columns, NamesScoreColumns) {
    EXPECT_TRUE(namesScoreColumns({"id", " PS", "wm", "Vc", "pr"}));
    EXPECT_FALSE(namesScoreColumns({"vc", "pr", "wm"}));
    // A header split at the wrong delimiter arrives as one field and names none of the columns.
    EXPECT_FALSE(namesScoreColumns({"vc;pr;wm;ps"}));
    EXPECT_FALSE(namesScoreColumns({}));
}

} // namespace
