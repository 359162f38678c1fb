// The numbers the batch command writes, by the program's formatters, against
// the reference ones on every figure the analysis gives for 200,000
// generated cases (tests/windows/generate_cases.sh, as the comparison of the
// Linux and the Windows batch programs uses them): the report's fixed-point
// numbers, each as the report formats it, and --csv's rows, whose shortest
// round-trip numbers come from std::to_chars. The file of cases is the
// test's first argument, the number of rows generated its second.
#include "core/analysis/Analysis.h"
#include "core/batch/CsvOutput.h"
#include "core/common/NumberFormat.h"
#include "core/distribution/NormalCdfMemo.h"
#include "support/AnalysisOptionsOf.h"
#include "support/ReferenceNumberFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace korvessa;

namespace {

std::string casesFile;
std::size_t generatedRows = 0;

struct Case {
    std::array<double, IndexCount> scores;
    AnalysisOptions options;
};

// The analysable rows of the file: the four scores, the criterion and the
// basis from the first fields (the notes, which may hold commas, come last).
std::vector<Case> readCases(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // id,vc,pr,wm,ps,criterion,basis,notes
    std::vector<Case> cases;
    while (std::getline(in, line)) {
        std::array<double, 6> values{};
        std::size_t at = line.find(',') + 1;
        bool whole = true;
        for (double& value : values) {
            const std::size_t end = line.find(',', at);
            const std::string field = line.substr(at, end - at);
            char* rest = nullptr;
            value = std::strtod(field.c_str(), &rest);
            whole = whole && !field.empty() && *rest == '\0';
            at = end + 1;
        }
        const Case c{{values[0], values[1], values[2], values[3]},
                     analysisOptions(static_cast<int>(values[4]), static_cast<int>(values[5]))};
        if (whole && IsAnalysable(c.scores, c.options))
            cases.push_back(c);
    }
    return cases;
}

// A figure of the report with the width and decimals of its conversion.
struct Figure {
    Extended value;
    int width;
    int decimals;
};

std::vector<Figure> reportFigures(const AnalysisResult& r) {
    std::vector<Figure> figures;
    for (int i = 0; i < IndexCount; ++i) {
        figures.push_back({r.scores[i], 6, 0});
        figures.push_back({r.percentLower[i], 13, 2});
        figures.push_back({ScoreDeviation(r, i), 11, 2});
        figures.push_back({r.deviationPercent[i], 26, 3});
    }
    figures.push_back({r.scoreMean, 3, 2});
    for (int p = 0; p < PairCount; ++p) {
        figures.push_back({PairDifference(r, p), 15, 0});
        figures.push_back({r.pairwisePercent[p], 26, 3});
    }
    for (const double rate : {r.lowBaseRate, r.deviationBaseRate, r.pairwiseBaseRate})
        figures.push_back({rate, 3, 2});
    return figures;
}

TEST(NumberFormatCases, EveryFigureOfTheGeneratedCasesIsWrittenAsTheReferenceWritesIt) {
    const std::vector<Case> cases = readCases(casesFile);
    // Three in four generated rows are analysable whole-field cases.
    ASSERT_GT(cases.size(), generatedRows / 4 * 3) << casesFile;
    NormalCdfMemo memo;
    std::size_t figures = 0;
    int mismatches = 0;
    for (std::size_t row = 0; row < cases.size() && mismatches < 20; ++row) {
        const Case& c = cases[row];
        const AnalysisResult r = AnalyseScores(c.scores, c.options, {&memo, false});
        // Both separators, on alternate rows.
        const char separator = row % 2 ? ',' : '.';
        for (const Figure& f : reportFigures(r)) {
            std::string written = "|";
            AppendFixed(written, f.value, f.width, f.decimals, separator);
            const std::string expected =
                "|" + reference::FormatFixed(f.value, f.width, f.decimals, separator);
            ++figures;
            if (written != expected) {
                ++mismatches;
                ADD_FAILURE() << (f.value < 0 ? "-" : "")
                              << ExtendedScientific(ExtendedAbs(f.value), 20) << " as %" << f.width
                              << "." << f.decimals << "f: " << written << " instead of "
                              << expected;
            }
        }
        std::string csvRow;
        appendCsvRow(csvRow, ',', static_cast<std::int64_t>(row) + 2, {}, c.options, r);
        if (csvRow != reference::CsvRow(static_cast<std::int64_t>(row) + 2, c.options, r)) {
            ++mismatches;
            ADD_FAILURE() << "--csv row " << row + 2 << ": " << csvRow;
        }
    }
    EXPECT_EQ(mismatches, 0);
    RecordProperty("figures", std::to_string(figures));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CASES.csv ROWS\n", argv[0]);
        return 2;
    }
    casesFile = argv[1];
    generatedRows = std::stoul(argv[2]);
    return RUN_ALL_TESTS();
}
