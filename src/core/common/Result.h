// How the core, and every face's own steps, tell their caller what went
// wrong: a Result holds either a value or a Failure, the message to show.
// The core shows nothing itself; the face decides how to show a Failure (a
// message box of its kind, after the beep when it asks for one, in the
// desktop programs; a line on standard error in the batch command).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace korvessa {

// The kinds of message box the desktop programs show.
enum class MessageKind {
    Warning,     // OK button
    ErrorReport, // OK button: a failed file or printer operation
};

// Why a step failed: the message to show ("\r" is a line break in a box),
// its kind, and whether the system's default beep comes first.
struct Failure {
    std::string message;
    MessageKind kind = MessageKind::Warning;
    bool beep = false;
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
    // Only when !ok().
    const std::string& error() const { return std::get<1>(m_outcome).message; }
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
    // Only when !ok().
    const std::string& error() const { return m_failure->message; }
    const E& failure() const { return *m_failure; }

private:
    std::optional<E> m_failure;
};

} // namespace korvessa
