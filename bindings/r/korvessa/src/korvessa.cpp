// The R package's calls into the core: R's vectors read as the binding
// layer's columns, and its results as R vectors. Everything here runs on R's
// own thread; a long run stops between blocks for an interrupt.
#include "bindings/common/Cases.h"

#include <cpp11.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace korvessa;
using namespace korvessa::bindings;

namespace {

// Cases scored between two looks for an interrupt.
constexpr std::size_t BlockCases = 4096;

[[noreturn]] void fail(const std::string& message) {
    cpp11::stop("%s", message.c_str());
}

template <typename Value> Value valueOf(const Result<Value>& result) {
    if (!result.ok())
        fail(result.error());
    return result.value();
}

std::string textOf(SEXP element) {
    if (element == NA_STRING)
        return {};
    return Rf_translateCharUTF8(element);
}

// A score argument: numbers (integers and logical NA taken as numbers, NA as
// none given) or texts. numbers and texts keep what the column points into.
ScoreValues scoreValues(SEXP values, const char* argument, std::vector<double>& numbers,
                        std::vector<std::string>& texts) {
    ScoreValues column;
    column.size = static_cast<std::size_t>(Rf_xlength(values));
    switch (TYPEOF(values)) {
    case REALSXP:
        column.numbers = REAL(values);
        return column;
    case INTSXP:
    case LGLSXP: {
        const int* whole = TYPEOF(values) == INTSXP ? INTEGER(values) : LOGICAL(values);
        numbers.resize(column.size);
        for (std::size_t i = 0; i < column.size; ++i)
            numbers[i] = whole[i] == NA_INTEGER ? NAN : whole[i];
        column.numbers = numbers.data();
        return column;
    }
    case STRSXP:
        texts.resize(column.size);
        for (std::size_t i = 0; i < column.size; ++i)
            texts[i] = textOf(STRING_ELT(values, static_cast<R_xlen_t>(i)));
        column.texts = texts.data();
        return column;
    default:
        fail(WrongKindOfArgument(argument, "numbers or texts").joined("\n"));
    }
}

std::vector<Criterion> criteriaOf(SEXP values) {
    if (TYPEOF(values) != REALSXP && TYPEOF(values) != INTSXP)
        fail(WrongKindOfArgument("criterion", "numbers").joined("\n"));
    std::vector<Criterion> criteria;
    const R_xlen_t size = Rf_xlength(values);
    for (R_xlen_t i = 0; i < size; ++i) {
        double percent = NAN;
        if (TYPEOF(values) == REALSXP)
            percent = REAL(values)[i];
        else if (INTEGER(values)[i] != NA_INTEGER)
            percent = INTEGER(values)[i];
        criteria.push_back(valueOf(CriterionOfPercent(percent)));
    }
    return criteria;
}

std::vector<DifferenceBasis> basesOf(SEXP values) {
    if (TYPEOF(values) != STRSXP)
        fail(WrongKindOfArgument("basis", "texts").joined("\n"));
    std::vector<DifferenceBasis> bases;
    const R_xlen_t size = Rf_xlength(values);
    for (R_xlen_t i = 0; i < size; ++i) {
        const SEXP element = STRING_ELT(values, i);
        bases.push_back(valueOf(BasisOfName(element == NA_STRING ? "NA" : textOf(element))));
    }
    return bases;
}

std::optional<std::vector<std::string>> notesOf(SEXP values) {
    if (Rf_isNull(values))
        return std::nullopt;
    if (TYPEOF(values) != STRSXP)
        fail(WrongKindOfArgument("notes", "texts or NULL").joined("\n"));
    std::vector<std::string> notes;
    const R_xlen_t size = Rf_xlength(values);
    for (R_xlen_t i = 0; i < size; ++i)
        notes.push_back(textOf(STRING_ELT(values, i)));
    return notes;
}

char decimalSeparatorOf(SEXP value) {
    if (TYPEOF(value) != STRSXP || Rf_xlength(value) != 1 || STRING_ELT(value, 0) == NA_STRING)
        fail(WrongKindOfArgument("decimal_separator", "one text").joined("\n"));
    return valueOf(DecimalSeparatorOfArgument(textOf(STRING_ELT(value, 0))));
}

// The arguments of a call, with what their columns point into.
struct Call {
    CaseArguments arguments;
    std::array<std::vector<double>, IndexCount> numbers;
    std::array<std::vector<std::string>, IndexCount> texts;
    std::size_t count = 0;

    Call(SEXP vc, SEXP pr, SEXP wm, SEXP ps, SEXP criterion, SEXP basis, SEXP notes,
         SEXP decimalSeparator) {
        const std::array<SEXP, IndexCount> scores = {vc, pr, wm, ps};
        for (int k = 0; k < IndexCount; ++k)
            arguments.scores[k] =
                scoreValues(scores[k], ScoreArgumentNames[k].data(), numbers[k], texts[k]);
        arguments.criteria = criteriaOf(criterion);
        arguments.bases = basesOf(basis);
        arguments.notes = notesOf(notes);
        arguments.decimalSeparator = decimalSeparatorOf(decimalSeparator);
        count = valueOf(CaseCount(arguments));
    }
};

// Runs score(first, last) over the cases block by block, looking for an
// interrupt between blocks.
template <typename Score> void inBlocks(std::size_t count, Score&& score) {
    for (std::size_t first = 0; first < count; first += BlockCases) {
        score(first, std::min(count, first + BlockCases));
        cpp11::check_user_interrupt();
    }
}

SEXP textOfBytes(const std::string& text) {
    return Rf_mkCharLenCE(text.data(), static_cast<int>(text.size()), CE_UTF8);
}

} // namespace

// The figures of the cases: a list of the columns "row", the --csv output's
// figures and "message".
[[cpp11::register]] cpp11::writable::list score_cases(SEXP vc, SEXP pr, SEXP wm, SEXP ps,
                                                      SEXP criterion, SEXP basis, SEXP notes,
                                                      SEXP decimal_separator) {
    const Call call(vc, pr, wm, ps, criterion, basis, notes, decimal_separator);
    const auto count = static_cast<R_xlen_t>(call.count);
    cpp11::writable::list columns(CaseFigureCount + 2);
    cpp11::writable::strings names(CaseFigureCount + 2);
    cpp11::writable::integers rows(count);
    for (R_xlen_t i = 0; i < count; ++i)
        rows[i] = static_cast<int>(i + 1);
    columns[0] = rows;
    names[0] = "row";
    FigureColumnsOut out;
    out.missingNumber = NA_REAL;
    out.missingWhole = NA_INTEGER;
    for (int c = 0; c < CaseFigureCount; ++c) {
        const CaseFigureColumn& figure = CaseFigureColumns[static_cast<std::size_t>(c)];
        if (figure.whole) {
            cpp11::writable::integers column(count);
            out.wholes[c] = INTEGER(column);
            columns[c + 1] = column;
        } else {
            cpp11::writable::doubles column(count);
            out.numbers[c] = REAL(column);
            columns[c + 1] = column;
        }
        names[c + 1] = std::string(figure.name);
    }
    cpp11::writable::strings messages(count);
    for (R_xlen_t i = 0; i < count; ++i)
        SET_STRING_ELT(messages, i, NA_STRING);
    std::vector<std::string> blockMessages(BlockCases);
    out.messages = blockMessages.data();
    CaseScorer scorer(call.arguments, call.count);
    inBlocks(call.count, [&](std::size_t first, std::size_t last) {
        scorer.scoreFigures(first, last, out);
        for (std::size_t i = first; i < last; ++i) {
            std::string& message = blockMessages[i - first];
            if (!message.empty())
                SET_STRING_ELT(messages, static_cast<R_xlen_t>(i), textOfBytes(message));
            message.clear();
        }
    });
    columns[CaseFigureCount + 1] = messages;
    names[CaseFigureCount + 1] = "message";
    columns.names() = names;
    return columns;
}

// The reports of the cases (NA for a skipped one), with the messages about
// skipped cases and the analysis's warnings as the attribute "messages".
[[cpp11::register]] cpp11::writable::strings report_cases(SEXP vc, SEXP pr, SEXP wm, SEXP ps,
                                                          SEXP criterion, SEXP basis, SEXP notes,
                                                          SEXP decimal_separator) {
    const Call call(vc, pr, wm, ps, criterion, basis, notes, decimal_separator);
    cpp11::writable::strings texts(static_cast<R_xlen_t>(call.count));
    std::vector<std::string> messages;
    CaseScorer scorer(call.arguments, call.count);
    std::vector<CaseReport> reports;
    inBlocks(call.count, [&](std::size_t first, std::size_t last) {
        reports.assign(last - first, CaseReport());
        scorer.composeReports(first, last, reports.data());
        for (std::size_t i = first; i < last; ++i) {
            const CaseReport& report = reports[i - first];
            SET_STRING_ELT(texts, static_cast<R_xlen_t>(i),
                           report.scored ? textOfBytes(report.text) : NA_STRING);
            if (!report.scored)
                messages.push_back(SkippedCaseMessage(i, report.message));
            for (const std::string& warning : report.warnings)
                messages.push_back(CaseWarningMessage(i, warning));
        }
    });
    cpp11::writable::strings shownMessages(static_cast<R_xlen_t>(messages.size()));
    for (std::size_t i = 0; i < messages.size(); ++i)
        SET_STRING_ELT(shownMessages, static_cast<R_xlen_t>(i), textOfBytes(messages[i]));
    texts.attr("messages") = shownMessages;
    return texts;
}

// The whole results text of the cases as raw bytes, as the batch command
// writes its report.
[[cpp11::register]] cpp11::writable::raws results_text(SEXP vc, SEXP pr, SEXP wm, SEXP ps,
                                                       SEXP criterion, SEXP basis, SEXP notes,
                                                       SEXP decimal_separator) {
    const Call call(vc, pr, wm, ps, criterion, basis, notes, decimal_separator);
    CaseScorer scorer(call.arguments, call.count);
    ResultsText results;
    inBlocks(call.count, [&](std::size_t first, std::size_t last) {
        scorer.appendResultsText(first, last, results);
    });
    cpp11::writable::raws bytes(static_cast<R_xlen_t>(results.text.size()));
    std::copy(results.text.begin(), results.text.end(), RAW(bytes));
    return bytes;
}

// Stops with the message about a data frame without the named column.
[[cpp11::register]] void missing_column(std::string name) {
    fail(MissingFrameColumn(name).joined("\n"));
}

// The --csv text of the figures in a frame as korvessa_score returns it
// (rows with a figure missing are left out, as the batch command leaves
// them out), numbered from first_row: for comparing figures with the batch
// command's output byte for byte.
[[cpp11::register]] cpp11::writable::raws figures_csv(cpp11::list frame, int first_row) {
    std::string text;
    AppendFiguresCsvHeader(text);
    const R_xlen_t count = Rf_xlength(frame[0]);
    std::array<double, CaseFigureCount> figures;
    for (R_xlen_t i = 0; i < count; ++i) {
        bool missing = false;
        for (int c = 0; c < CaseFigureCount; ++c) {
            const SEXP column = frame[c + 1];
            const double figure =
                TYPEOF(column) == INTSXP
                    ? (INTEGER(column)[i] == NA_INTEGER ? NAN : INTEGER(column)[i])
                    : REAL(column)[i];
            missing = missing || std::isnan(figure);
            figures[static_cast<std::size_t>(c)] = figure;
        }
        if (!missing)
            AppendFiguresCsvRow(text, static_cast<std::size_t>(first_row + i), figures);
    }
    cpp11::writable::raws bytes(static_cast<R_xlen_t>(text.size()));
    std::copy(text.begin(), text.end(), RAW(bytes));
    return bytes;
}
