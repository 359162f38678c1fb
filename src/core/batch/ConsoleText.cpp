#include "core/batch/ConsoleText.h"

namespace korvessa {

namespace {

constexpr char Delete = 127;
constexpr std::string_view Ellipsis = "...";

bool isControl(char c) {
    return static_cast<unsigned char>(c) < ' ' || c == Delete;
}

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isC1Byte(char c) {
    return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
}

// U+0080 to U+009F, the C1 control characters, are C2 80 to C2 9F in UTF-8;
// some terminals obey them (U+009B starts an escape sequence as ESC [ does).
bool isC1ControlAt(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           isC1Byte(text[i + 1]);
}

// The length of the UTF-8 sequence that starts at text[i] (a lead byte and
// as many continuation bytes as it asks for); 0 when there is none.
std::size_t sequenceLengthAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead < 0xC2 || lead > 0xF4 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if (!isUtf8Continuation(text[i + k]))
            return 0;
    return length;
}

void appendCaret(std::string& line, char c) {
    line += '^';
    line += c == Delete ? '?' : static_cast<char>(static_cast<unsigned char>(c) + '@');
}

void appendC1Caret(std::string& line, char c) {
    line += "M-";
    appendCaret(line, static_cast<char>(static_cast<unsigned char>(c) - 0x80));
}

// The character at text[i] as it can safely be shown: a control character
// in a terminal's caret notation ("^@" for code 0, "^I" for a tab, "^?" for
// code 127, "M-^[" for U+009B and for a byte 0x9B outside any UTF-8
// sequence, which a terminal reading 8-bit characters obeys), so that none is
// lost, taken for a blank or obeyed. Other bytes of UTF-8 sequences, and
// other bytes that are not UTF-8, pass. Returns the number of bytes of text
// it took.
std::size_t appendVisible(std::string& line, std::string_view text, std::size_t i) {
    const char c = text[i];
    if (isControl(c)) {
        appendCaret(line, c);
        return 1;
    }
    if (isC1ControlAt(text, i)) {
        appendC1Caret(line, text[i + 1]);
        return 2;
    }
    if (const std::size_t length = sequenceLengthAt(text, i)) {
        line.append(text.substr(i, length));
        return length;
    }
    if (isC1Byte(c))
        appendC1Caret(line, c);
    else
        line += c;
    return 1;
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
    const std::string_view visible = text.substr(0, shown);
    for (std::size_t i = 0; i < shown;) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += " / ";
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else {
            i += appendVisible(line, visible, i);
        }
    }
    if (shown < text.size())
        line += Ellipsis;
    return line;
}

std::string failureOnOneLine(const Failure& message) {
    return messageOnOneLine(message.joined("\n"));
}

std::string outsideText(std::string_view text, std::size_t shown) {
    const std::size_t length = cutLength(text, shown);
    std::string visible;
    visible.reserve(length + Ellipsis.size());
    for (std::size_t i = 0; i < length;)
        i += appendVisible(visible, text.substr(0, length), i);
    if (length < text.size())
        visible += Ellipsis;
    return visible;
}

std::string shownPath(std::string_view path) {
    return outsideText(path, PathShown);
}

std::string outputIsTheInput(std::string_view output) {
    return shownPath(output) + " is the input: choose another output file";
}

std::string commandMessage(std::string_view message) {
    std::string line = ProgramName;
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

} // namespace korvessa
