#include "core/report/Report.h"

#include "core/analysis/BaseRates.h"
#include "core/common/MethodReference.h"
#include "core/common/ModuleStrings.h"
#include "core/common/NumberFormat.h"
#include "core/extended/Extended.h"
#include "core/report/ReportLines.h"

#include <array>
#include <cstring>
#include <initializer_list>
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

// Appends report lines, each followed by CR LF, to one text. The text of the
// lines gathers in a buffer of the writer's own and goes to the text a few
// kilobytes at a time; the numbers are appended to the text directly.
// finish() appends what remains.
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

    // Fills the conversions of a printf-like format (%W.Df, %Wd, %%) with the
    // values in order and appends the line.
    void formatted(std::string_view format, std::initializer_list<Extended> values) {
        const Extended* next = values.begin();
        std::size_t pos = 0;
        while (pos < format.size()) {
            const std::size_t percent = format.find('%', pos);
            if (percent == std::string_view::npos) {
                put(format.substr(pos));
                break;
            }
            put(format.substr(pos, percent - pos));
            pos = appendConversion(format, percent + 1, next);
        }
        endLine();
    }

    void finish() {
        m_out.append(m_pending.data(), m_pendingCount);
        m_pendingCount = 0;
    }

private:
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

    static int readNumber(std::string_view format, std::size_t& pos) {
        int number = 0;
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9')
            number = number * 10 + (format[pos++] - '0');
        return number;
    }

    // Appends the conversion whose text starts at pos (just after '%') and
    // returns the position after it.
    std::size_t appendConversion(std::string_view format, std::size_t pos, const Extended*& next) {
        if (format[pos] == '%') {
            put("%");
            return pos + 1;
        }
        const int width = readNumber(format, pos);
        int decimals = 0;
        if (format[pos] == '.') {
            ++pos;
            decimals = readNumber(format, pos);
        }
        const Extended value = *next++;
        finish();
        if (format[pos] == 'd')
            AppendInt(m_out, static_cast<int>(value), width);
        else
            AppendFixed(m_out, value, width, decimals, m_decimalSeparator);
        return pos + 1;
    }

    std::string& m_out;
    char m_decimalSeparator;
    std::array<char, 2048> m_pending;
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
    for (const char* referenceLine : MethodReference) {
        std::string text = " ";
        text += referenceLine;
        w.line(text);
    }
    w.emptyLine();
}

void WriteNotes(ReportWriter& w, const std::vector<std::string>& notesLines,
                const std::string& notesCaption) {
    if (notesLines.empty())
        return;
    w.line(" " + notesCaption + " " + notesLines.front());
    const std::string indent(ReportNotesIndent, ' ');
    for (std::size_t i = 1; i < notesLines.size(); ++i)
        w.line(indent + notesLines[i]);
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
    std::string_view countLine;
    std::string_view rateLine; // the rate of that many or more
    std::string_view noneLine; // the fixed line for a count of 0
};

constexpr CountLines LowScoreCount = {ReportLowCountLine, ReportLowRateLine, ReportLowRateNone};
constexpr CountLines DeviationCount = {ReportDeviationCountLine, ReportDeviationRateLine,
                                       ReportDeviationRateNone};
constexpr CountLines PairwiseCount = {ReportPairwiseCountLine, ReportPairwiseRateLine,
                                      ReportPairwiseRateNone};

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
        w.formatted(ReportScoreRows[i], {result.scores[i], result.percentLower[i]});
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
    w.formatted(ReportMeanLine, {result.scoreMean});
    w.line(ReportDeviationRule);
    w.line(ReportDeviationHeader);
    w.line(ReportDeviationRule);
    w.emptyLine();
    for (int i = 0; i < IndexCount; ++i) {
        // Printed as computed, in extended precision, without storing it.
        w.formatted(ReportDeviationRows[i],
                    {ScoreDeviation(result, i), result.deviationPercent[i]});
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
        w.formatted(ReportPairwiseRows[p], {PairDifference(result, p), result.pairwisePercent[p]});
    }
    WriteSectionEnd(w, ReportPairwiseEndRule, PairwiseCount, result.pairwiseCount,
                    result.pairwiseBaseRate);
}

// What the report needs to know of the text it is appended to.
// Appends the report to out, which ends the results text held so far.
void WriteReport(std::string& out, ResultsTextEnd existing, const AnalysisResult& result,
                 const AnalysisOptions& options, const std::vector<std::string>& notesLines,
                 const std::string& notesCaption, char decimalSeparator) {
    ReportWriter w(out, decimalSeparator);
    if (!existing.empty) {
        // A report starts on a line of its own, below whatever the text holds.
        if (!existing.endsWithLineEnd)
            w.emptyLine();
        WriteSeparator(w);
    }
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

} // namespace korvessa
