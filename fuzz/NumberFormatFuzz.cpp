// The number writers on any figures: the report's fixed-point numbers
// (AppendFixed, appended after text already there) and --csv's rows
// (appendCsvRow) give the very bytes of the reference writers, which build
// every number's digits in strings of their own (tests/support).
//
// Each 12 bytes of input are one figure: an Extended (8 bytes of
// significand, 2 of sign and exponent, always a valid encoding: normal, or
// subnormal and zero when the exponent is 0, mostly near 1 in magnitude), a
// width and the decimals and separator. The figures, read as doubles, also fill the analysis result
// that a --csv row is written from.
#include "FuzzCheck.h"
#include "core/batch/CsvOutput.h"
#include "core/common/NumberFormat.h"
#include "support/ReferenceNumberFormat.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

constexpr std::size_t FigureBytes = 12;

Extended figureValue(const std::uint8_t* bytes) {
    ExtendedBits bits{};
    std::memcpy(&bits.significand, bytes, sizeof bits.significand);
    std::memcpy(&bits.signExponent, bytes + 8, sizeof bits.signExponent);
    // Mostly within 2^-128 to 2^128, where the figures are and the quick road
    // to the digits runs; the whole range when bit 14 is set.
    if ((bits.signExponent & 0x4000) == 0)
        bits.signExponent = static_cast<std::uint16_t>((bits.signExponent & 0x8000) |
                                                       (16383 - 128 + (bits.signExponent & 0xff)));
    // The leading bit is set exactly for normal numbers; all ones in the
    // exponent give an infinity or a quiet NaN.
    constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;
    const int exponent = bits.signExponent & 0x7fff;
    if (exponent == 0x7fff)
        bits.significand = bits.significand & 1 ? LeadingBit | (LeadingBit >> 1) : LeadingBit;
    else if (exponent != 0)
        bits.significand |= LeadingBit;
    else
        bits.significand &= ~LeadingBit;
    return ExtendedFromBits(bits);
}

void checkFixed(Extended value, int width, int decimals, char separator) {
    std::string written = "before ";
    AppendFixed(written, value, width, decimals, separator);
    FUZZ_CHECK(written == "before " + reference::FormatFixed(value, width, decimals, separator));
    FUZZ_CHECK(FormatFixed(value, width, decimals, separator) == written.substr(7));
}

void checkCsvRow(const std::vector<double>& doubles, std::uint8_t choice, std::int64_t row) {
    AnalysisResult result;
    std::size_t next = 0;
    auto take = [&] { return doubles.empty() ? 0.0 : doubles[next++ % doubles.size()]; };
    for (double& v : result.scores)
        v = take();
    for (double& v : result.percentLower)
        v = take();
    result.scoreMean = take();
    for (double& v : result.deviationPercent)
        v = take();
    for (double& v : result.pairwisePercent)
        v = take();
    result.lowBaseRate = take();
    result.deviationBaseRate = take();
    result.pairwiseBaseRate = take();
    result.lowCount = choice % 5;
    result.deviationCount = (choice / 5) % 5;
    result.pairwiseCount = (choice / 25) % 7;
    AnalysisOptions options;
    options.criterion = Criterion(choice % CriterionCount);
    options.differenceBasis = choice % 2 ? DifferenceBasis::Deviation : DifferenceBasis::Pairwise;
    std::string written;
    appendCsvRow(written, ',', row, {}, options, result);
    FUZZ_CHECK(written == reference::CsvRow(row, options, result));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<double> doubles;
    for (std::size_t at = 0; at + FigureBytes <= size; at += FigureBytes) {
        const Extended value = figureValue(data + at);
        const int width = data[at + 10] % 64;
        const int decimals = data[at + 11] % 32;
        const char separator = data[at + 11] & 0x80 ? ',' : '.';
        checkFixed(value, width, decimals, separator);
        double asDouble = 0;
        std::memcpy(&asDouble, data + at, sizeof asDouble);
        doubles.push_back(asDouble);
        doubles.push_back(static_cast<double>(value));
    }
    if (size >= 4) {
        std::uint32_t row = 0;
        std::memcpy(&row, data, sizeof row);
        checkCsvRow(doubles, data[size - 1], row);
    }
    return 0;
}
