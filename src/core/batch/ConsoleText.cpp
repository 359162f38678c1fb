#include "core/batch/ConsoleText.h"

namespace korvessa {

namespace {

constexpr char Delete = 127;
constexpr std::string_view Ellipsis = "...";

bool isControl(char c) {
    return static_cast<unsigned char>(c) < ' ' || c == Delete;
}

// U+0080 to U+009F, the C1 control characters, are C2 80 to C2 9F in UTF-8;
// some terminals obey them (U+009B starts an escape sequence as ESC [ does).
bool isC1ControlAt(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

void appendCaret(std::string& line, char c) {
    line += '^';
    line += c == Delete ? '?' : static_cast<char>(static_cast<unsigned char>(c) + '@');
}

// The character at text[i] as it can safely be shown: a control character
// in a terminal's caret notation ("^@" for code 0, "^I" for a tab, "^?" for
// code 127, "M-^[" for U+009B), so that none is lost, taken for a blank or
// obeyed. Returns the number of bytes of text it took.
std::size_t appendVisible(std::string& line, std::string_view text, std::size_t i) {
    const char c = text[i];
    if (isControl(c)) {
        appendCaret(line, c);
        return 1;
    }
    if (isC1ControlAt(text, i)) {
        line += "M-";
        appendCaret(line, static_cast<char>(static_cast<unsigned char>(text[i + 1]) - 0x80));
        return 2;
    }
    line += c;
    return 1;
}

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the first `limit` bytes of text, shortened so that a UTF-8
// sequence is not cut in two.
std::size_t cutLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text.size();
    std::size_t length = limit;
    while (length > 0 && isUtf8Continuation(text[length]))
        --length;
    return length;
}

} // namespace

std::string messageOnOneLine(std::string_view text) {
    const std::size_t shown = cutLength(text, MessageShown);
    std::string line;
    line.reserve(shown + 16);
    for (std::size_t i = 0; i < shown;) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += " / ";
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else {
            i += appendVisible(line, text, i);
        }
    }
    if (shown < text.size())
        line += Ellipsis;
    return line;
}

std::string outsideText(std::string_view text, std::size_t shown) {
    const std::size_t length = cutLength(text, shown);
    std::string visible;
    visible.reserve(length + Ellipsis.size());
    for (std::size_t i = 0; i < length;)
        i += appendVisible(visible, text, i);
    if (length < text.size())
        visible += Ellipsis;
    return visible;
}

std::string shownPath(std::string_view path) {
    return outsideText(path, PathShown);
}

std::string commandMessage(std::string_view message) {
    std::string line = ProgramName;
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

} // namespace korvessa
