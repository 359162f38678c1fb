#include "core/input/NotesLimit.h"

#include <algorithm>

namespace korvessa {

namespace {

constexpr int LineEndLength = 2;

// The length of the piece that starts at position: its bytes and how much
// the limit counts it.
struct Piece {
    std::size_t bytes;
    int counted;
};

Piece pieceAt(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead == '\r') {
        const bool crLf = position + 1 < text.size() && text[position + 1] == '\n';
        return {crLf ? 2u : 1u, LineEndLength};
    }
    if (lead == '\n')
        return {1, LineEndLength};
    // A UTF-8 sequence: its lead byte gives its length; four bytes stand for
    // a character beyond U+FFFF, which UTF-16 holds in two units. A stray
    // byte counts as one character, as the face shows it (U+FFFD).
    std::size_t bytes = 1;
    if (lead >= 0xf0)
        bytes = 4;
    else if (lead >= 0xe0)
        bytes = 3;
    else if (lead >= 0xc0)
        bytes = 2;
    bytes = std::min(bytes, text.size() - position);
    return {bytes, bytes == 4 ? 2 : 1};
}

} // namespace

int NotesLength(std::string_view notes) {
    int length = 0;
    for (std::size_t position = 0; position < notes.size();) {
        const Piece piece = pieceAt(notes, position);
        length += piece.counted;
        position += piece.bytes;
    }
    return length;
}

int NotesRoom(std::string_view kept) {
    return std::max(0, NotesMaxLength - NotesLength(kept));
}

std::size_t NotesFittingPrefix(std::string_view inserted, int room) {
    std::size_t position = 0;
    while (position < inserted.size()) {
        const Piece piece = pieceAt(inserted, position);
        if (piece.counted > room)
            break;
        room -= piece.counted;
        position += piece.bytes;
    }
    return position;
}

std::string NotesWithLineEnds(std::string_view text, std::string_view lineEnd) {
    // U+2028 and U+2029 in UTF-8.
    constexpr std::string_view LineSeparator = "\xe2\x80\xa8";
    constexpr std::string_view ParagraphSeparator = "\xe2\x80\xa9";
    std::string result;
    for (std::size_t position = 0; position < text.size();) {
        const std::string_view rest = text.substr(position);
        std::size_t lineBreak = 0;
        if (rest.substr(0, 2) == "\r\n")
            lineBreak = 2;
        else if (rest[0] == '\r' || rest[0] == '\n')
            lineBreak = 1;
        else if (rest.substr(0, 3) == LineSeparator || rest.substr(0, 3) == ParagraphSeparator)
            lineBreak = 3;
        if (lineBreak) {
            result += lineEnd;
            position += lineBreak;
        } else {
            result += rest[0];
            ++position;
        }
    }
    return result;
}

} // namespace korvessa
