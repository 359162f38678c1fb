// The outcome of a step of the batch command that can fail: either its value
// or the message that tells the user why it failed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

// Why a step failed, as the message to show (without the program's name).
struct Failure {
    std::string message;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_outcome(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_outcome(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_outcome.index() == 0; }
    // Only when ok().
    const T& value() const& { return std::get<0>(m_outcome); }
    T& value() & { return std::get<0>(m_outcome); }
    T&& value() && { return std::get<0>(std::move(m_outcome)); }
    // Only when !ok().
    const std::string& error() const { return std::get<1>(m_outcome).message; }
    Failure failure() const { return std::get<1>(m_outcome); }

private:
    std::variant<T, Failure> m_outcome;
};

// A step that gives nothing back but may fail.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure; }
    // Only when !ok().
    const std::string& error() const { return m_failure->message; }
    Failure failure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};
