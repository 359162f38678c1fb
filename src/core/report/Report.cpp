#include "core/report/Report.h"

#include "core/analysis/BaseRates.h"
#include "core/common/MethodReference.h"
#include "core/common/ModuleStrings.h"
#include "core/common/NumberFormat.h"
#include "core/extended/Extended.h"
#include "core/report/ReportLines.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace korvessa {

namespace {

constexpr std::string_view LineEnd = ReportLineEnd;

// Copies a short text: sixteen bytes at a time, the last piece overlapping
// the one before, so that no C library call is made for the many short
// pieces of a report (on Windows that call costs far more than the copy).
void CopyText(char* to, std::string_view text) {
    const char* from = text.data();
    const std::size_t n = text.size();
    constexpr std::size_t Piece = 16;
    constexpr std::size_t Half = Piece / 2;
    if (n >= Piece) {
        for (std::size_t at = 0; at + Piece < n; at += Piece)
            std::memcpy(to + at, from + at, Piece);
        std::memcpy(to + n - Piece, from + n - Piece, Piece);
    } else if (n >= Half) {
        std::memcpy(to, from, Half);
        std::memcpy(to + n - Half, from + n - Half, Half);
    } else {
        for (std::size_t at = 0; at < n; ++at)
            to[at] = from[at];
    }
}

// A number of a report line: %W.Df (fixed-point) or %Wd (an integer).
struct NumberField {
    int width = 0;
    int decimals = 0;
    bool integer = false;
};

// A report line with numbers, split at compile time where its conversions
// are: text, number, text, ..., number, text. The texts lie one after the
// other in `text` ("%%" already made "%"); piece i ends at ends[i].
template <std::size_t Numbers> struct LinePieces {
    static constexpr std::size_t Room = 128;
    std::array<char, Room> text{};
    std::array<std::size_t, Numbers + 1> ends{};
    std::array<NumberField, Numbers> fields{};

    constexpr std::string_view piece(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return {text.data() + begin, ends[i] - begin};
    }
};

// Thrown while splitting a line at compile time: the line does not compile.
struct BadReportLine {};

constexpr int ReadFormatNumber(std::string_view format, std::size_t& pos) {
    int number = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9')
        number = number * 10 + (format[pos++] - '0');
    return number;
}

// Splits a printf-like line (%W.Df, %Wd, %%) with exactly Numbers conversions.
template <std::size_t Numbers> constexpr LinePieces<Numbers> SplitLine(std::string_view format) {
    LinePieces<Numbers> line;
    std::size_t length = 0;
    std::size_t numbers = 0;
    for (std::size_t pos = 0; pos < format.size();) {
        if (length >= line.text.size())
            throw BadReportLine{};
        if (format[pos] != '%') {
            line.text[length++] = format[pos++];
            continue;
        }
        ++pos;
        if (pos < format.size() && format[pos] == '%') {
            line.text[length++] = format[pos++];
            continue;
        }
        if (numbers == Numbers)
            throw BadReportLine{};
        NumberField field;
        field.width = ReadFormatNumber(format, pos);
        if (pos < format.size() && format[pos] == '.') {
            ++pos;
            field.decimals = ReadFormatNumber(format, pos);
        }
        if (pos >= format.size() || (format[pos] != 'd' && format[pos] != 'f'))
            throw BadReportLine{};
        field.integer = format[pos++] == 'd';
        line.ends[numbers] = length;
        line.fields[numbers++] = field;
    }
    if (numbers != Numbers)
        throw BadReportLine{};
    line.ends[Numbers] = length;
    return line;
}

template <std::size_t Numbers, std::size_t Lines>
constexpr std::array<LinePieces<Numbers>, Lines>
SplitLines(const std::array<std::string_view, Lines>& formats) {
    std::array<LinePieces<Numbers>, Lines> lines{};
    for (std::size_t i = 0; i < Lines; ++i)
        lines[i] = SplitLine<Numbers>(formats[i]);
    return lines;
}

constexpr auto ScoreRows = SplitLines<2>(ReportScoreRows);
constexpr auto DeviationRows = SplitLines<2>(ReportDeviationRows);
constexpr auto PairwiseRows = SplitLines<2>(ReportPairwiseRows);
constexpr auto MeanLine = SplitLine<1>(ReportMeanLine);

// The reference's lines as views, their lengths known at compile time.
constexpr std::array<std::string_view, 3> ReferenceLines = {MethodReference[0], MethodReference[1],
                                                            MethodReference[2]};
constexpr std::string_view NotesIndent = std::string_view("                ", ReportNotesIndent);
static_assert(ReportNotesIndent <= 16);

// Appends report lines, each followed by CR LF, to one text. The lines, their
// numbers included, gather in a buffer of the writer's own and go to the
// text a few kilobytes at a time; finish() appends what remains.
class ReportWriter {
public:
    ReportWriter(std::string& out, char decimalSeparator)
        : m_out(out), m_decimalSeparator(decimalSeparator) {}

    void line(std::string_view text) {
        put(text);
        endLine();
    }

    void emptyLine() { endLine(); }

    void emptyLines(int count) {
        for (int i = 0; i < count; ++i)
            emptyLine();
    }

    // The line's texts with the values in their places.
    template <std::size_t Numbers>
    void formatted(const LinePieces<Numbers>& line, const std::array<Extended, Numbers>& values) {
        for (std::size_t i = 0; i < Numbers; ++i) {
            put(line.piece(i));
            number(line.fields[i], values[i]);
        }
        put(line.piece(Numbers));
        endLine();
    }

    void finish() {
        m_out.append(m_pending.data(), m_pendingCount);
        m_pendingCount = 0;
    }

    // Pieces of one line, which line() and formatted() write whole.
    void put(std::string_view text) {
        if (text.size() > m_pending.size() - m_pendingCount) {
            finish();
            if (text.size() > m_pending.size()) {
                m_out.append(text);
                return;
            }
        }
        CopyText(m_pending.data() + m_pendingCount, text);
        m_pendingCount += text.size();
    }

    void endLine() { put(LineEnd); }

private:
    char* writeNumber(const NumberField& field, Extended value) {
        char* const at = m_pending.data() + m_pendingCount;
        char* const end = m_pending.data() + m_pending.size();
        if (field.integer)
            return WriteInt(at, end, static_cast<int>(value), field.width);
        return WriteFixed(at, end, value, field.width, field.decimals, m_decimalSeparator);
    }

    // Into the buffer; a number too long for what is left of it goes after
    // what the buffer holds, straight to the text.
    void number(const NumberField& field, Extended value) {
        char* written = writeNumber(field, value);
        if (written == nullptr) {
            finish();
            if (field.integer)
                AppendInt(m_out, static_cast<int>(value), field.width);
            else
                AppendFixed(m_out, value, field.width, field.decimals, m_decimalSeparator);
            return;
        }
        m_pendingCount = static_cast<std::size_t>(written - m_pending.data());
    }

    std::string& m_out;
    char m_decimalSeparator;
    std::array<char, 2 * TypicalReportSize> m_pending;
    std::size_t m_pendingCount = 0;
};

void WriteSeparator(ReportWriter& w) {
    w.emptyLines(3);
    w.line(ReportSeparatorRule);
    w.emptyLine();
}

void WriteTitle(ReportWriter& w) {
    w.emptyLine();
    w.line(ApplicationTitle);
    w.emptyLine();
    w.line(ReportPaperHeading);
    for (const std::string_view referenceLine : ReferenceLines) {
        w.put(" ");
        w.line(referenceLine);
    }
    w.emptyLine();
}

void WriteNotes(ReportWriter& w, const std::vector<std::string>& notesLines,
                const std::string& notesCaption) {
    if (notesLines.empty())
        return;
    w.put(" ");
    w.put(notesCaption);
    w.put(" ");
    w.line(notesLines.front());
    for (std::size_t i = 1; i < notesLines.size(); ++i) {
        w.put(NotesIndent);
        w.line(notesLines[i]);
    }
    w.line(ReportNotesEnd);
}

void WriteInputs(ReportWriter& w, const AnalysisOptions& options) {
    const ReportCriterionText& criterion = ReportCriterionTexts[options.criterion.row()];
    w.line(ReportInputsHeading);
    w.line(criterion.lowScoreSentence);
    w.line(ReportDeviationDefinition);
    w.line(criterion.populationLine);
    w.line(ReportPairwiseDefinition);
    w.line(criterion.populationLine);
    w.emptyLines(2);
}

// A count of abnormal results and the lines that give its base rate.
struct CountLines {
    LinePieces<1> countLine;
    LinePieces<1> rateLine;    // the rate of that many or more
    std::string_view noneLine; // the fixed line for a count of 0
};

constexpr CountLines LowScoreCount = {SplitLine<1>(ReportLowCountLine),
                                      SplitLine<1>(ReportLowRateLine), ReportLowRateNone};
constexpr CountLines DeviationCount = {SplitLine<1>(ReportDeviationCountLine),
                                       SplitLine<1>(ReportDeviationRateLine),
                                       ReportDeviationRateNone};
constexpr CountLines PairwiseCount = {SplitLine<1>(ReportPairwiseCountLine),
                                      SplitLine<1>(ReportPairwiseRateLine), ReportPairwiseRateNone};

void WriteCount(ReportWriter& w, const CountLines& lines, int count) {
    w.formatted(lines.countLine, {static_cast<Extended>(count)});
}

// The base-rate line of a count: the rate of that many or more, or the fixed
// 100% line when nothing was abnormal.
void WriteBaseRate(ReportWriter& w, const CountLines& lines, int count, double baseRate) {
    if (count == 0)
        w.line(lines.noneLine);
    else
        w.formatted(lines.rateLine, {baseRate});
}

// The end of a difference section: its closing rule, an empty line, the
// count of abnormal differences and its base rate, the report's last line.
void WriteSectionEnd(ReportWriter& w, std::string_view endRule, const CountLines& lines, int count,
                     double baseRate) {
    w.line(endRule);
    w.emptyLine();
    WriteCount(w, lines, count);
    WriteBaseRate(w, lines, count, baseRate);
}

void WriteScores(ReportWriter& w, const AnalysisResult& result) {
    w.line(ReportOutputsHeading);
    w.line(ReportScoreRule);
    w.line(ReportScoreHeader);
    w.line(ReportScoreRule);
    w.emptyLine();
    for (int i = 0; i < IndexCount; ++i)
        w.formatted(ScoreRows[i], {result.scores[i], result.percentLower[i]});
    w.line(ReportScoreEndRule);
    w.emptyLine();
    WriteCount(w, LowScoreCount, result.lowCount);
    w.line(ReportLowRateHeading);
    WriteBaseRate(w, LowScoreCount, result.lowCount, result.lowBaseRate);
    w.emptyLines(2);
}

void WriteDeviationSection(ReportWriter& w, const AnalysisResult& result) {
    w.emptyLine();
    w.line(ReportDeviationHeading);
    w.line(ReportDeviationHeadingEnd);
    w.emptyLine();
    w.formatted(MeanLine, {result.scoreMean});
    w.line(ReportDeviationRule);
    w.line(ReportDeviationHeader);
    w.line(ReportDeviationRule);
    w.emptyLine();
    for (int i = 0; i < IndexCount; ++i) {
        // Printed as computed, in extended precision, without storing it.
        w.formatted(DeviationRows[i], {ScoreDeviation(result, i), result.deviationPercent[i]});
    }
    WriteSectionEnd(w, ReportDeviationRule, DeviationCount, result.deviationCount,
                    result.deviationBaseRate);
}

void WritePairwiseSection(ReportWriter& w, const AnalysisResult& result) {
    w.emptyLine();
    w.line(ReportPairwiseHeading);
    w.line(ReportPairwiseHeadingEnd);
    w.line(ReportPairwiseRule);
    w.line(ReportPairwiseHeader);
    w.line(ReportPairwiseRule);
    w.emptyLine();
    for (int p = 0; p < PairCount; ++p) {
        // The pairs are grouped by their first Index, an empty line between groups.
        if (p > 0 && IndexPairs[p - 1][0] != IndexPairs[p][0])
            w.emptyLine();
        // Printed as computed, in extended precision, without storing it.
        w.formatted(PairwiseRows[p], {PairDifference(result, p), result.pairwisePercent[p]});
    }
    WriteSectionEnd(w, ReportPairwiseEndRule, PairwiseCount, result.pairwiseCount,
                    result.pairwiseBaseRate);
}

// What the report needs to know of the text it is appended to.
// Appends the report to out, which ends the results text held so far.
// What comes before a report: nothing in an empty text; otherwise the
// separator, on a line of its own below whatever the text holds.
void WriteSeparatorAfter(ReportWriter& w, ResultsTextEnd existing) {
    if (existing.empty)
        return;
    if (!existing.endsWithLineEnd)
        w.emptyLine();
    WriteSeparator(w);
}

void WriteReport(std::string& out, ResultsTextEnd existing, const AnalysisResult& result,
                 const AnalysisOptions& options, const std::vector<std::string>& notesLines,
                 const std::string& notesCaption, char decimalSeparator) {
    ReportWriter w(out, decimalSeparator);
    WriteSeparatorAfter(w, existing);
    WriteTitle(w);
    WriteNotes(w, notesLines, notesCaption);
    WriteInputs(w, options);
    WriteScores(w, result);
    if (options.differenceBasis == DifferenceBasis::Deviation)
        WriteDeviationSection(w, result);
    else
        WritePairwiseSection(w, result);
    w.finish();
}

} // namespace

std::string ComposeReportAfter(ResultsTextEnd existing, const AnalysisResult& result,
                               const AnalysisOptions& options,
                               const std::vector<std::string>& notesLines,
                               const std::string& notesCaption, char decimalSeparator) {
    std::string out;
    out.reserve(TypicalReportSize);
    WriteReport(out, existing, result, options, notesLines, notesCaption, decimalSeparator);
    return out;
}

void AppendReportAfter(std::string& out, ResultsTextEnd existing, const AnalysisResult& result,
                       const AnalysisOptions& options, const std::vector<std::string>& notesLines,
                       const std::string& notesCaption, char decimalSeparator) {
    WriteReport(out, existing, result, options, notesLines, notesCaption, decimalSeparator);
}

std::size_t ReportSeparatorSize(ResultsTextEnd existing) {
    std::string out;
    ReportWriter w(out, '.');
    WriteSeparatorAfter(w, existing);
    w.finish();
    return out.size();
}

} // namespace korvessa
