// The progress of a long run on a terminal: one line on standard error that
// rewrites itself (while the input is checked, the rows checked and how much
// has been read; then the rows done, how much of the input has been read,
// rows a second, time left), at most ten times a second and only once the
// run has lasted a second, erased at the end and replaced by a one-line
// summary.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

class ProgressLine {
public:
    // Times are in seconds, from any fixed point. A line that is not shown
    // writes nothing at all. inputSize is the size of the input in bytes,
    // when known.
    ProgressLine(std::ostream& err, bool shown, std::optional<std::uint64_t> inputSize,
                 double start);
    // A line still shown (the run stopped early) is taken away.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The check before scoring has read `rows` rows, `bytesRead` bytes.
    void checking(std::int64_t rows, std::uint64_t bytesRead, double now);
    // Scoring starts: rows a second and time left count from now; inputSize
    // is the size of the input as the check found it, when known.
    void startScoring(double now, std::optional<std::uint64_t> inputSize);
    // The run has written `rows` rows and read `bytesRead` bytes of input.
    void update(std::int64_t rows, std::uint64_t bytesRead, double now);
    // Takes the line away, so that a message can be written in its place; the
    // next update draws it again.
    void erase();
    // Takes the line away and, if it was ever drawn, writes the summary.
    void finish(std::int64_t casesScored, std::int64_t rowsSkipped);

private:
    // The text of the line.
    std::string text(std::int64_t rows, std::uint64_t bytesRead, double now) const;
    std::string checkingText(std::int64_t rows, std::uint64_t bytesRead) const;
    // The share of the input read, when its size is known.
    std::optional<double> partRead(std::uint64_t bytesRead) const;
    // Draws line in place of the one before, unless it is too early.
    void draw(const std::string& line, double now);
    bool timeToDraw(double now) const;

    static constexpr double FirstAfter = 1.0;
    static constexpr double Interval = 0.1;

    std::ostream& m_err;
    bool m_shown;
    std::optional<std::uint64_t> m_inputSize;
    double m_start;
    double m_scoringStart;
    double m_lastDrawn = 0;
    bool m_everDrawn = false;
    // The length of the line on the terminal now, 0 when none is there.
    std::size_t m_onScreen = 0;
};

// A duration as the line shows it: "0:07", "12:34", "1:02:03".
std::string clockText(double seconds);
