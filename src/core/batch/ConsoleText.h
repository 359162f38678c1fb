// Text on its way to a terminal: messages of the core and text from outside
// (cells, column names, arguments) shown so that no byte of it can move the
// cursor, clear the screen or start a line of its own.
#pragma once

#include "core/common/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace korvessa {

// The program's name, which starts every message.
inline constexpr const char* ProgramName = "korvessa-batch";

// A message of the command as it stands on a line of its own:
// "korvessa-batch: " before it, a line end after it.
std::string commandMessage(std::string_view message);

// How much of a piece of outside text a message shows.
inline constexpr std::size_t OutsideTextShown = 60;
// How much of a file name a message shows.
inline constexpr std::size_t PathShown = 1024;
// How much of a core message (which may quote a cell) a line shows.
inline constexpr std::size_t MessageShown = 300;

// A text on one line: each line break (CR, LF or CR LF) becomes " / ", any
// other control character is shown in caret notation ("^@", and "M-^[" for
// the C1 control U+009B), and a text longer than MessageShown bytes is cut
// and ends in "...".
std::string messageOnOneLine(std::string_view text);
// A core message on one line: its lines joined by line breaks, as above.
std::string failureOnOneLine(const Failure& message);

// Outside text as a message shows it: every control character, line breaks
// included, in caret notation ("^J"), cut after `shown` bytes of the text
// (never inside a UTF-8 sequence) with "..." at the end.
std::string outsideText(std::string_view text, std::size_t shown = OutsideTextShown);

// A file name from the command line or the environment as a message shows
// it: as outside text, but cut only where no sensible path reaches.
std::string shownPath(std::string_view path);

// Why the results are not written where the command line says: that file
// (or "standard output") is the input, which they would replace.
std::string outputIsTheInput(std::string_view output);

} // namespace korvessa
