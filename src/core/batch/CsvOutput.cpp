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

// The figures of a row, written into a buffer of their own and appended at
// once. A field is its delimiter, then an integer or the shortest text that
// reads back as the same double (at most 24 characters).
class FigureFields {
public:
    explicit FigureFields(char delimiter) : m_delimiter(delimiter) {}

    template <typename Number> void add(Number value) {
        *m_end++ = m_delimiter;
        m_end = ToChars(m_end, m_text.data() + m_text.size(), value).ptr;
    }
    void add(const double* values, int count) {
        for (int i = 0; i < count; ++i)
            add(values[i]);
    }
    std::string_view text() const {
        return {m_text.data(), static_cast<std::size_t>(m_end - m_text.data())};
    }

private:
    static constexpr std::size_t MostFieldLength = 25;
    std::array<char, CsvFigureColumns * MostFieldLength> m_text;
    char* m_end = m_text.data();
    char m_delimiter;
};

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
    std::array<char, 24> line{};
    out.append(line.data(),
               static_cast<std::size_t>(
                   std::to_chars(line.data(), line.data() + line.size(), row).ptr - line.data()));
    for (const std::string_view cell : carried) {
        out.push_back(delimiter);
        appendCsvField(out, cell, delimiter);
    }
    FigureFields fields(delimiter);
    fields.add(options.criterion.row());
    fields.add(static_cast<int>(options.differenceBasis));
    fields.add(result.scores.data(), IndexCount);
    fields.add(result.percentLower.data(), IndexCount);
    fields.add(result.scoreMean);
    for (int i = 0; i < IndexCount; ++i)
        fields.add(static_cast<double>(ScoreDeviation(result, i)));
    fields.add(result.deviationPercent.data(), IndexCount);
    for (int p = 0; p < PairCount; ++p)
        fields.add(static_cast<double>(PairDifference(result, p)));
    fields.add(result.pairwisePercent.data(), PairCount);
    fields.add(result.lowCount);
    fields.add(result.deviationCount);
    fields.add(result.pairwiseCount);
    fields.add(result.lowBaseRate);
    fields.add(result.deviationBaseRate);
    fields.add(result.pairwiseBaseRate);
    out.append(fields.text());
    out.append(CsvLineEnd);
}

} // namespace korvessa
