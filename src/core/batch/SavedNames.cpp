/*
 * Builds a file name to save under from an input's name: the last extension goes, refused bytes
 * become underscores, the rest is trimmed and cut, and the suffix is added.
 */
#include "core/batch/SavedNames.h"

namespace korvessa {

namespace {

bool takenInAName(unsigned char c) {
    constexpr std::string_view refused = "/\\:*?\"<>|";
    // Bytes of 0x80 and above pass, so UTF-8 letters are kept.
    return c >= 0x20 && c != 0x7f && refused.find(static_cast<char>(c)) == std::string_view::npos;
}

std::string_view withoutExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string_view trimmed(std::string_view text) {
    const auto edge = [](char c) { return c == ' ' || c == '.'; };
    while (!text.empty() && edge(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && edge(text.back()))
        text.remove_suffix(1);
    return text;
}

// At most `most` bytes of text, ending before a UTF-8 continuation byte.
std::string_view cutAtCharacter(std::string_view text, std::size_t most) {
    if (text.size() <= most)
        return text;
    std::size_t end = most;
    // "aé" is 61 C3 A9: cut at 2, text[2] is a continuation byte, so end moves back to 1 and
    // leaves "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::string savedFileName(std::string_view inputName, std::string_view suffix,
                          std::string_view fallback) {
    std::string stem;
    for (const char c : withoutExtension(inputName))
        stem += takenInAName(static_cast<unsigned char>(c)) ? c : '_';
    // Trimmed again because the cut may leave a space or dot at the end. A name of only dots comes
    // out empty and gives the fallback, without the suffix.
    const std::string_view kept = trimmed(cutAtCharacter(trimmed(stem), SavedNameStemShown));
    if (kept.empty())
        return std::string(fallback);
    return std::string(kept) + std::string(suffix);
}

} // namespace korvessa
