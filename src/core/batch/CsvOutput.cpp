#include "core/batch/CsvOutput.h"

#include "core/analysis/BaseRates.h"
#include "core/common/FloatChars.h"

#include <array>
#include <charconv>
#include <string_view>

namespace korvessa {

namespace {

constexpr std::string_view CsvLineEnd = "\r\n";

// The columns after row and the carried columns.
constexpr std::array<std::string_view, CsvFigureColumns> FigureColumns = {
    "criterion",
    "basis",
    "vc",
    "pr",
    "wm",
    "ps",
    "vc_percent_lower",
    "pr_percent_lower",
    "wm_percent_lower",
    "ps_percent_lower",
    "score_mean",
    "vc_deviation",
    "pr_deviation",
    "wm_deviation",
    "ps_deviation",
    "vc_deviation_percent",
    "pr_deviation_percent",
    "wm_deviation_percent",
    "ps_deviation_percent",
    "vc_pr_difference",
    "vc_wm_difference",
    "vc_ps_difference",
    "pr_wm_difference",
    "pr_ps_difference",
    "wm_ps_difference",
    "vc_pr_percent",
    "vc_wm_percent",
    "vc_ps_percent",
    "pr_wm_percent",
    "pr_ps_percent",
    "wm_ps_percent",
    "low_count",
    "deviation_count",
    "pairwise_count",
    "low_base_rate",
    "deviation_base_rate",
    "pairwise_base_rate",
};

// A field after its delimiter: an integer, or the shortest text that reads
// back as the same double.
template <typename Number> void appendNumber(std::string& out, char delimiter, Number value) {
    std::array<char, 32> buffer{};
    const auto written = ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    out.push_back(delimiter);
    out.append(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
}

void appendNumbers(std::string& out, char delimiter, const double* values, int count) {
    for (int i = 0; i < count; ++i)
        appendNumber(out, delimiter, values[i]);
}

} // namespace

void appendCsvField(std::string& out, std::string_view field, char delimiter) {
    const char needsQuotes[] = {delimiter, '"', '\r', '\n'};
    if (field.find_first_of(std::string_view(needsQuotes, sizeof needsQuotes)) ==
        std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendCsvHeader(std::string& out, char delimiter, const std::vector<std::string>& carried) {
    out.append("row");
    for (const std::string_view name : carried) {
        out.push_back(delimiter);
        appendCsvField(out, name, delimiter);
    }
    for (const std::string_view name : FigureColumns) {
        out.push_back(delimiter);
        out.append(name);
    }
    out.append(CsvLineEnd);
}

void appendCsvRow(std::string& out, char delimiter, std::int64_t row,
                  const std::vector<std::string>& carried, const AnalysisOptions& options,
                  const AnalysisResult& result) {
    out.append(std::to_string(row));
    for (const std::string_view cell : carried) {
        out.push_back(delimiter);
        appendCsvField(out, cell, delimiter);
    }
    const char d = delimiter;
    appendNumber(out, d, options.criterion.row());
    appendNumber(out, d, static_cast<int>(options.differenceBasis));
    appendNumbers(out, d, result.scores.data(), IndexCount);
    appendNumbers(out, d, result.percentLower.data(), IndexCount);
    appendNumber(out, d, result.scoreMean);
    for (int i = 0; i < IndexCount; ++i)
        appendNumber(out, d, static_cast<double>(ScoreDeviation(result, i)));
    appendNumbers(out, d, result.deviationPercent.data(), IndexCount);
    for (int p = 0; p < PairCount; ++p)
        appendNumber(out, d, static_cast<double>(PairDifference(result, p)));
    appendNumbers(out, d, result.pairwisePercent.data(), PairCount);
    appendNumber(out, d, result.lowCount);
    appendNumber(out, d, result.deviationCount);
    appendNumber(out, d, result.pairwiseCount);
    appendNumber(out, d, result.lowBaseRate);
    appendNumber(out, d, result.deviationBaseRate);
    appendNumber(out, d, result.pairwiseBaseRate);
    out.append(CsvLineEnd);
}

} // namespace korvessa
