#include "batch/ConsoleText.h"

namespace {

constexpr char Delete = 127;
constexpr std::string_view Ellipsis = "...";

bool isControl(char c) {
    return static_cast<unsigned char>(c) < ' ' || c == Delete;
}

// A control character as a terminal's caret notation ("^@" for code 0, "^I"
// for a tab, "^?" for code 127), so that none is lost or taken for a blank.
void appendVisible(std::string& line, char c) {
    if (isControl(c)) {
        line += '^';
        line += c == Delete ? '?' : static_cast<char>(static_cast<unsigned char>(c) + '@');
    } else {
        line += c;
    }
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
    for (std::size_t i = 0; i < shown; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += " / ";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            appendVisible(line, c);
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
    for (std::size_t i = 0; i < length; ++i)
        appendVisible(visible, text[i]);
    if (length < text.size())
        visible += Ellipsis;
    return visible;
}
