/*
 * Formats and redraws a single status line on a stream. checking and update both ask timeToDraw
 * first, which drops calls that come too early, then build their text and hand it to draw.
 * m_onScreen carries the drawn length from one draw to the next and to erase, which blanks that
 * many characters. startScoring belongs between the two phases, since the rate and the time left
 * count from it.
 */
#include "batch/Progress.h"

#include "core/batch/ConsoleText.h"
#include "core/batch/Scoring.h"

#include <algorithm>
#include <cmath>

using namespace korvessa;

namespace {

// What starts each line, as it starts every message.
const std::string Prefix = std::string(ProgramName) + ": ";

// ", 40% read", or nothing when the size of the input is not known.
std::string percentRead(std::optional<double> part) {
    // Cut, not rounded: 0.999 gives 99%, so that 100% appears only once everything is read.
    return part ? ", " + std::to_string(static_cast<int>(*part * 100)) + "% read" : std::string();
}

} // namespace

ProgressLine::ProgressLine(std::ostream& err, bool shown, std::optional<std::uint64_t> inputSize,
                           double start)
    : m_err(err), m_shown(shown), m_inputSize(inputSize), m_start(start), m_scoringStart(start) {}

ProgressLine::~ProgressLine() {
    erase();
}

std::string clockText(double seconds) {
    // Rounded to whole seconds before splitting, so that 59.6 gives 1:00 and not 0:60.
    const auto whole = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    const auto twoDigits = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (hours > 0)
        return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
    return std::to_string(minutes) + ":" + twoDigits(rest);
}

std::optional<double> ProgressLine::partRead(std::uint64_t bytesRead) const {
    if (!m_inputSize || *m_inputSize == 0)
        return std::nullopt;
    // Capped, so that an input that has grown since it was measured gives neither 101% nor a
    // negative time left.
    return std::min(1.0, static_cast<double>(bytesRead) / static_cast<double>(*m_inputSize));
}

std::string ProgressLine::text(std::int64_t rows, std::uint64_t bytesRead, double now) const {
    const double elapsed = now - m_scoringStart;
    const std::optional<double> part = partRead(bytesRead);
    std::string line = Prefix + std::to_string(rows) + " rows" + percentRead(part);
    if (elapsed > 0)
        line +=
            ", " + std::to_string(std::llround(static_cast<double>(rows) / elapsed)) + " rows/s";
    // With a quarter read after 30 seconds, the whole takes 30 / 0.25 = 120, so 1:30 is left.
    if (part && *part > 0)
        line += ", " + clockText(elapsed / *part - elapsed) + " left";
    return line;
}

std::string ProgressLine::checkingText(std::int64_t rows, std::uint64_t bytesRead) const {
    return Prefix + "checking the input: " + std::to_string(rows) + " rows" +
           percentRead(partRead(bytesRead));
}

// The first delay counts from m_start, which startScoring leaves alone, so scoring after a long
// check need not wait for it again.
bool ProgressLine::timeToDraw(double now) const {
    if (!m_shown || now - m_start < FirstAfter)
        return false;
    return !m_everDrawn || now - m_lastDrawn >= Interval;
}

void ProgressLine::checking(std::int64_t rows, std::uint64_t bytesRead, double now) {
    if (timeToDraw(now))
        draw(checkingText(rows, bytesRead), now);
}

void ProgressLine::startScoring(double now, std::optional<std::uint64_t> inputSize) {
    m_scoringStart = now;
    m_inputSize = inputSize;
}

void ProgressLine::update(std::int64_t rows, std::uint64_t bytesRead, double now) {
    if (timeToDraw(now))
        draw(text(rows, bytesRead, now), now);
}

void ProgressLine::draw(const std::string& line, double now) {
    // Blanks over what is left of a longer line before.
    const std::size_t blanks = m_onScreen > line.size() ? m_onScreen - line.size() : 0;
    m_err << '\r' << line << std::string(blanks, ' ');
    // Back over the blanks, so that the cursor stands right after the text.
    if (blanks > 0)
        m_err << std::string(blanks, '\b');
    m_err.flush();
    m_onScreen = line.size();
    m_lastDrawn = now;
    m_everDrawn = true;
}

void ProgressLine::erase() {
    if (m_onScreen == 0)
        return;
    m_err << '\r' << std::string(m_onScreen, ' ') << '\r';
    m_err.flush();
    m_onScreen = 0;
}

void ProgressLine::finish(std::int64_t casesScored, std::int64_t rowsSkipped) {
    erase();
    // m_everDrawn outlasts erase, which has just set m_onScreen to 0.
    if (!m_everDrawn)
        return;
    m_err << Prefix << summaryText(casesScored, rowsSkipped) << '\n';
    m_err.flush();
}
