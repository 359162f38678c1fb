/*
 * Appends CSV text to the caller's string without clearing it, so that many rows can be gathered
 * in one buffer. The order of the calls in appendCsvRow has to follow the names in CsvHeader:
 * nothing checks the two against each other, and a column added to one needs the same place in the
 * other.
 */
#include "batch/CsvOutput.h"

#include "analysis/BaseRates.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view CsvLineEnd = "\r\n";

// 38 names: 3 for the row and options, 4 scores and 4 percentages, the mean, 4 deviations and 4
// percentages, 6 differences and 6 percentages, 3 counts and 3 base rates.
constexpr std::string_view CsvHeader =
    "row,criterion,basis,vc,pr,wm,ps,"
    "vc_percent_lower,pr_percent_lower,wm_percent_lower,ps_percent_lower,"
    "score_mean,vc_deviation,pr_deviation,wm_deviation,ps_deviation,"
    "vc_deviation_percent,pr_deviation_percent,wm_deviation_percent,ps_deviation_percent,"
    "vc_pr_difference,vc_wm_difference,vc_ps_difference,"
    "pr_wm_difference,pr_ps_difference,wm_ps_difference,"
    "vc_pr_percent,vc_wm_percent,vc_ps_percent,pr_wm_percent,pr_ps_percent,wm_ps_percent,"
    "low_count,deviation_count,pairwise_count,"
    "low_base_rate,deviation_base_rate,pairwise_base_rate";

// The base rate printed for a count of 0: everybody shows none or more.
constexpr double RateOfNoneOrMore = 100.0;

// A field after its comma: an integer, or the shortest text that reads back
// as the same double.
template <typename Number> void appendNumber(std::string& out, Number value) {
    // The shortest form of a double takes at most 24 characters, so it fits, and written.ptr marks
    // its end. std::to_chars ignores the locale: 0.5 is appended as ",0.5" and 100.0 as ",100".
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.push_back(',');
    out.append(buffer.data(), written.ptr);
}

void appendNumbers(std::string& out, const double* values, int count) {
    for (int i = 0; i < count; ++i)
        appendNumber(out, values[i]);
}

double rateOrAll(BaseRateTable table, int criterion, int count) {
    return count == 0 ? RateOfNoneOrMore : BaseRate(table, criterion, count);
}

} // namespace

void appendCsvHeader(std::string& out) {
    out.append(CsvHeader);
    out.append(CsvLineEnd);
}

void appendCsvRow(std::string& out, int row, const AnalysisOptions& options,
                  const AnalysisResult& result) {
    // Written without appendNumber, which would put a comma before the first field.
    out.append(std::to_string(row));
    appendNumber(out, options.criterion);
    appendNumber(out, options.differenceBasis);
    appendNumbers(out, result.scores.data(), IndexCount);
    appendNumbers(out, result.percentLower.data(), IndexCount);
    appendNumber(out, result.scoreMean);
    for (int i = 0; i < IndexCount; ++i)
        appendNumber(out, static_cast<double>(ScoreDeviation(result, i)));
    appendNumbers(out, result.deviationPercent.data(), IndexCount);
    // Pairs are written by index, so their numbering has to be the header's: vc_pr, vc_wm, vc_ps,
    // pr_wm, pr_ps, wm_ps.
    for (int p = 0; p < PairCount; ++p)
        appendNumber(out, static_cast<double>(PairDifference(result, p)));
    appendNumbers(out, result.pairwisePercent.data(), PairCount);
    appendNumber(out, result.lowCount);
    appendNumber(out, result.deviationCount);
    appendNumber(out, result.pairwiseCount);
    appendNumber(out, rateOrAll(BaseRateTable::LowScore, options.criterion, result.lowCount));
    appendNumber(out,
                 rateOrAll(BaseRateTable::Deviation, options.criterion, result.deviationCount));
    appendNumber(out, rateOrAll(BaseRateTable::Pairwise, options.criterion, result.pairwiseCount));
    out.append(CsvLineEnd);
}
