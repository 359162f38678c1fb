#include "batch/ConsoleDialogs.h"

namespace {

constexpr char Delete = 127;

// Control characters other than line breaks as a terminal's caret notation
// ("^@" for code 0, "^I" for a tab, "^?" for code 127), so that none is lost
// or taken for a blank.
void appendVisible(std::string& line, char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code < ' ' || c == Delete) {
        line += '^';
        line += c == Delete ? '?' : static_cast<char>(code + '@');
    } else {
        line += c;
    }
}

} // namespace

std::vector<std::string> ConsoleDialogs::takeMessages() {
    std::vector<std::string> taken;
    taken.swap(m_messages);
    return taken;
}

std::string messageOnOneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += " / ";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            appendVisible(line, c);
        }
    }
    return line;
}
