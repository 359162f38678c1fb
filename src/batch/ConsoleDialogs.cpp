#include "batch/ConsoleDialogs.h"

#include <utility>

std::vector<std::string> ConsoleDialogs::takeMessages() {
    std::vector<std::string> taken;
    taken.swap(messages_);
    return taken;
}

std::string MessageOnOneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += " / ";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    return line;
}
