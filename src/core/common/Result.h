// How the core, and every face's own steps, tell their caller what went
// wrong: a Result holds either a value or a Failure, the message to show.
// The core shows nothing itself; the face decides how to show a Failure (in
// the desktop programs a message box with a line break between its lines,
// chosen by what it means, after the beep when it asks for attention; in the
// batch command one line on standard error).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace korvessa {

// What a failure means to its reader; each face shows it in its own way (a
// desktop program picks the kind of its message box by it).
enum class FailureMeaning {
    InputRejected,      // a value typed or read that the checks refuse
    OperationFailed,    // a file or printer operation that did not succeed
    IntegrationWarning, // an integration of the analysis that did not converge
};

// Why a step failed: the message's lines, what it means and whether it asks
// for attention (a desktop program sounds the system's default beep first).
// The lines hold no line breaks of their own but what outside text brings.
struct Failure {
    Failure(std::string line, FailureMeaning what = FailureMeaning::InputRejected,
            bool attention = false)
        : lines{std::move(line)}, meaning(what), asksForAttention(attention) {}
    Failure(std::vector<std::string> text, FailureMeaning what = FailureMeaning::InputRejected,
            bool attention = false)
        : lines(std::move(text)), meaning(what), asksForAttention(attention) {}

    // The lines with lineBreak between them.
    std::string joined(std::string_view lineBreak) const {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += lineBreak;
            text += lines[i];
        }
        return text;
    }

    std::vector<std::string> lines;
    FailureMeaning meaning;
    bool asksForAttention;
};

// E, the failure, is a Failure unless a step says more about what failed
// (which field, for instance).
template <typename T, typename E = Failure> class [[nodiscard]] Result {
public:
    Result(T value) : m_outcome(std::in_place_index<0>, std::move(value)) {}
    Result(E failure) : m_outcome(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_outcome.index() == 0; }
    // Only when ok().
    const T& value() const& { return std::get<0>(m_outcome); }
    T& value() & { return std::get<0>(m_outcome); }
    T&& value() && { return std::get<0>(std::move(m_outcome)); }
    // Only when !ok(): the message, "\n" between its lines.
    std::string error() const { return std::get<1>(m_outcome).joined("\n"); }
    const E& failure() const { return std::get<1>(m_outcome); }

private:
    std::variant<T, E> m_outcome;
};

// A step that gives nothing back but may fail.
template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure; }
    // Only when !ok(): the message, "\n" between its lines.
    std::string error() const { return m_failure->joined("\n"); }
    const E& failure() const { return *m_failure; }

private:
    std::optional<E> m_failure;
};

} // namespace korvessa
