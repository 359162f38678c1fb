// The notes rule every face applies: a line end counts as two of the 250
// characters, whatever form it takes; a character as UTF-16 counts it.
#include "core/input/NotesLimit.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvessa;

namespace {

struct Counted {
    const char* text;
    int length;
};

class NotesLengthTest : public ::testing::TestWithParam<Counted> {};

TEST_P(NotesLengthTest, countsALineEndAsTwo) {
    EXPECT_EQ(NotesLength(GetParam().text), GetParam().length) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, NotesLengthTest,
                         ::testing::Values(Counted{"", 0}, Counted{"abc", 3}, Counted{"a\r\nb", 4},
                                           Counted{"a\nb", 4}, Counted{"a\rb", 4},
                                           Counted{"\n\n", 4}, Counted{"\r\n\r\n", 4},
                                           Counted{"\r\r\n", 4},
                                           // é and Ω are one UTF-16 unit each, 😀 two.
                                           Counted{"Caf\xc3\xa9 \xce\xa9", 6},
                                           Counted{"\xf0\x9f\x98\x80", 2},
                                           // A stray byte shows as one character.
                                           Counted{"\xff", 1}, Counted{"\xe2\x82", 1}));

std::string letters(int count) {
    return std::string(static_cast<std::size_t>(count), 'a');
}

} // namespace

// 248 letters and a line end fill the notes; 249 leave no room for one.
TEST(NotesLimitTest, twoHundredAndFortyEightLettersAndALineEndFillTheNotes) {
    EXPECT_EQ(NotesRoom(letters(248)), 2);
    EXPECT_EQ(NotesFittingPrefix("\r\n", NotesRoom(letters(248))), 2u);
    EXPECT_EQ(NotesFittingPrefix("\n", NotesRoom(letters(248))), 1u);
    EXPECT_EQ(NotesRoom(letters(248) + "\r\n"), 0);
    EXPECT_EQ(NotesFittingPrefix("a", NotesRoom(letters(248) + "\n")), 0u);
    EXPECT_EQ(NotesFittingPrefix("\r\n", NotesRoom(letters(249))), 0u);
    EXPECT_EQ(NotesFittingPrefix("a", NotesRoom(letters(249))), 1u);
    EXPECT_EQ(NotesRoom(letters(300)), 0);
}

struct Fitting {
    const char* inserted;
    int room;
    std::size_t bytes;
};

class NotesFittingPrefixTest : public ::testing::TestWithParam<Fitting> {};

// A paste is cut where the room ends, never inside a character or a line
// end.
TEST_P(NotesFittingPrefixTest, cutsBetweenCharacters) {
    EXPECT_EQ(NotesFittingPrefix(GetParam().inserted, GetParam().room), GetParam().bytes)
        << GetParam().inserted << " in " << GetParam().room;
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, NotesFittingPrefixTest,
    ::testing::Values(Fitting{"abc", 5, 3}, Fitting{"abc", 2, 2}, Fitting{"abc", 0, 0},
                      Fitting{"ab\r\ncd", 3, 2}, Fitting{"ab\r\ncd", 4, 4}, Fitting{"ab\ncd", 4, 3},
                      Fitting{"\xc3\xa9\xc3\xa9", 1, 2}, Fitting{"a\xf0\x9f\x98\x80", 2, 1},
                      Fitting{"a\xf0\x9f\x98\x80", 3, 5}, Fitting{"abc", -1, 0}));

// Every form of line break becomes the face's own line end.
TEST(NotesLimitTest, pastedLineBreaksBecomeTheFacesLineEnd) {
    const std::string pasted = "a\r\nb\rc\nd\xe2\x80\xa8"
                               "e\xe2\x80\xa9"
                               "f\r\n\r\n";
    EXPECT_EQ(NotesWithLineEnds(pasted, "\r\n"), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n\r\n");
    EXPECT_EQ(NotesWithLineEnds(pasted, "\n"), "a\nb\nc\nd\ne\nf\n\n");
    EXPECT_EQ(NotesWithLineEnds("Caf\xc3\xa9 \xe2\x80\x94", "\n"), "Caf\xc3\xa9 \xe2\x80\x94");
}
