// What a batch run writes: the worksheet's report, the figures as CSV, or
// any other output made of a prologue and what each row gives. A kind says
// what its output starts with, what it keeps of a row's cells, what the
// analysis of a case must give it, and what a row adds to the results and
// the messages (a case's results and warnings, or that the row was skipped);
// a new output is one new kind.
#pragma once

#include "core/analysis/Analysis.h"
#include "core/batch/Csv.h"
#include "core/batch/Rows.h"
#include "core/batch/Scoring.h"

#include <cstddef>
#include <string>

namespace korvessa {

class OutputKind {
public:
    virtual ~OutputKind() = default;

    // What the results start with before any row (the CSV header row).
    virtual std::string prologue(const InputHeader& header, char delimiter) const = 0;
    // Keeps what the results of a row to be scored need of its cells.
    virtual void keepCells(RowCase& row, const CsvRecord& record, const Columns& columns) const = 0;
    // Whether a case needs the percentages of the difference basis it did
    // not choose as well.
    virtual bool needsBothBases() const = 0;
    // The room that the results of this many rows are given at once.
    virtual std::size_t roomFor(std::size_t rows) const = 0;
    // Appends the results of a case scored.
    virtual void appendCase(std::string& out, const RowCase& row, const AnalysisResult& result,
                            const ScoringSettings& settings) const = 0;

    // What a row adds to the block: a row whose scores were rejected is
    // skipped, with one message that says why and no results; a case scored
    // gives its results, then a message for each warning of its analysis.
    virtual void appendRow(RowBlock& block, const RowCase& row, const ScoringSettings& settings,
                           const AnalysisShortcuts& shortcuts) const;
};

// The worksheet's report of every case, as the results window would hold it.
const OutputKind& reportOutput();
// The figures of every case as CSV (CsvOutput.h).
const OutputKind& csvOutput();

} // namespace korvessa
