// How much the notes field holds: NotesMaxLength characters, where a line
// end counts as two, as the worksheet's own platform stores it (CR LF): 248
// letters and a line end fill it. Every face applies this one rule, so that
// the same keys give the same notes, and so the same report, everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvessa {

inline constexpr int NotesMaxLength = 250;

// The length of notes (UTF-8) as the limit counts it: a character as UTF-16
// counts it (one beyond U+FFFF as two), a line end (CR LF, a lone CR or a
// lone LF) as two.
int NotesLength(std::string_view notes);

// How many characters may still be put in notes that hold kept (the notes
// without the selection that the new text replaces); never below zero.
int NotesRoom(std::string_view kept);

// How many bytes at the start of inserted (UTF-8) fit in room characters as
// NotesLength counts them; a character or a line end is never cut in two.
std::size_t NotesFittingPrefix(std::string_view inserted, int room);

// Text put into the notes (pasted or dropped) with each of its line breaks
// (CR LF, a lone CR or LF, U+2028, U+2029) as the face's own line end.
std::string NotesWithLineEnds(std::string_view text, std::string_view lineEnd);

} // namespace korvessa
