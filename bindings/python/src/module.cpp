// The Python package's calls into the core (korvessa._korvessa): arrays and
// lists read as the binding layer's columns, and its results as numpy
// arrays. Cases are scored with the interpreter lock released, block by
// block; between blocks the lock is taken back to look for a signal
// (KeyboardInterrupt).
#include "bindings/common/Cases.h"
#include "core/common/ProgramIdentity.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace py = pybind11;
using namespace korvessa;
using namespace korvessa::bindings;

namespace {

constexpr std::size_t BlockCases = 4096;

using Numbers = py::array_t<double, py::array::c_style>;

template <typename Value> Value valueOf(const Result<Value>& result) {
    if (!result.ok())
        throw py::value_error(result.error());
    return result.value();
}

[[noreturn]] void wrongKind(std::string_view argument, std::string_view expected) {
    throw py::value_error(WrongKindOfArgument(argument, expected).joined("\n"));
}

// Texts from a list of str; for scores, numbers (each as the text a person
// types for it) and None (no score) among them.
std::vector<std::string> textsOf(const py::handle& values, std::string_view argument,
                                 std::string_view expected, bool scores = false) {
    if (!py::isinstance<py::list>(values))
        wrongKind(argument, expected);
    std::vector<std::string> texts;
    for (const py::handle item : values.cast<py::list>()) {
        if (py::isinstance<py::str>(item))
            texts.push_back(item.cast<std::string>());
        else if (scores && item.is_none())
            texts.emplace_back();
        else if (scores && (py::isinstance<py::float_>(item) || py::isinstance<py::int_>(item)) &&
                 !py::isinstance<py::bool_>(item))
            texts.push_back(ScoreTextOfNumber(item.cast<double>()));
        else
            wrongKind(argument, expected);
    }
    return texts;
}

// The arguments of a call, with the arrays and texts their columns point
// into.
struct Call {
    CaseArguments arguments;
    std::array<Numbers, IndexCount> numbers;
    std::array<std::vector<std::string>, IndexCount> texts;
    std::size_t count = 0;

    Call(const py::list& scores, const py::handle& criterion, const py::handle& basis,
         const py::handle& notes, const std::string& decimalSeparator) {
        for (int k = 0; k < IndexCount; ++k) {
            const py::handle values = scores[static_cast<std::size_t>(k)];
            ScoreValues& column = arguments.scores[k];
            if (py::isinstance<Numbers>(values) && values.cast<py::array>().ndim() == 1) {
                numbers[k] = values.cast<Numbers>();
                column.numbers = numbers[k].data();
                column.size = static_cast<std::size_t>(numbers[k].size());
            } else {
                texts[k] = textsOf(values, ScoreArgumentNames[k], "numbers or texts", true);
                column.texts = texts[k].data();
                column.size = texts[k].size();
            }
        }
        if (!py::isinstance<Numbers>(criterion))
            wrongKind("criterion", "numbers");
        arguments.criteria.clear();
        const Numbers criteria = criterion.cast<Numbers>();
        for (py::ssize_t i = 0; i < criteria.size(); ++i)
            arguments.criteria.push_back(valueOf(CriterionOfPercent(criteria.data()[i])));
        arguments.bases.clear();
        for (const std::string& name : textsOf(basis, "basis", "texts"))
            arguments.bases.push_back(valueOf(BasisOfName(name)));
        if (!notes.is_none())
            arguments.notes = textsOf(notes, "notes", "texts or None");
        arguments.decimalSeparator = valueOf(DecimalSeparatorOfArgument(decimalSeparator));
        count = valueOf(CaseCount(arguments));
    }
};

// Runs score(first, last) over the cases block by block without the
// interpreter lock, then keep(first, last) with it, looking for a signal
// between blocks.
template <typename Score, typename Keep>
void inBlocks(std::size_t count, Score&& score, Keep&& keep) {
    for (std::size_t first = 0; first < count; first += BlockCases) {
        const std::size_t last = std::min(count, first + BlockCases);
        {
            const py::gil_scoped_release unlocked;
            score(first, last);
        }
        keep(first, last);
        if (PyErr_CheckSignals() != 0)
            throw py::error_already_set();
    }
}

template <typename Score> void inBlocks(std::size_t count, Score&& score) {
    inBlocks(count, std::forward<Score>(score), [](std::size_t, std::size_t) {});
}

// The figures of the cases: a dict of the columns "row", the --csv output's
// figures (every one a float64 array, NaN for a skipped case) and "message"
// (None where there is nothing to say).
py::dict scoreCases(const py::list& scores, const py::handle& criterion, const py::handle& basis,
                    const py::handle& notes, const std::string& decimalSeparator) {
    const Call call(scores, criterion, basis, notes, decimalSeparator);
    const auto count = static_cast<py::ssize_t>(call.count);
    py::dict columns;
    py::array_t<std::int64_t> rows(count);
    for (py::ssize_t i = 0; i < count; ++i)
        rows.mutable_data()[i] = i + 1;
    columns["row"] = rows;
    FigureColumnsOut out;
    out.missingNumber = std::numeric_limits<double>::quiet_NaN();
    for (int c = 0; c < CaseFigureCount; ++c) {
        Numbers column(count);
        out.numbers[c] = column.mutable_data();
        columns[py::str(std::string(CaseFigureColumns[static_cast<std::size_t>(c)].name))] = column;
    }
    py::list messages(count);
    for (py::ssize_t i = 0; i < count; ++i)
        messages[static_cast<std::size_t>(i)] = py::none();
    std::vector<std::string> blockMessages(BlockCases);
    out.messages = blockMessages.data();
    CaseScorer scorer(call.arguments, call.count);
    inBlocks(
        call.count,
        [&](std::size_t first, std::size_t last) { scorer.scoreFigures(first, last, out); },
        [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) {
                std::string& message = blockMessages[i - first];
                if (!message.empty())
                    messages[i] = py::str(message);
                message.clear();
            }
        });
    columns["message"] = messages;
    return columns;
}

// The reports of the cases (None for a skipped one) and the messages about
// skipped cases and the analysis's warnings.
py::tuple reportCases(const py::list& scores, const py::handle& criterion, const py::handle& basis,
                      const py::handle& notes, const std::string& decimalSeparator) {
    const Call call(scores, criterion, basis, notes, decimalSeparator);
    py::list texts;
    py::list messages;
    CaseScorer scorer(call.arguments, call.count);
    std::vector<CaseReport> reports(call.count);
    inBlocks(call.count, [&](std::size_t first, std::size_t last) {
        scorer.composeReports(first, last, reports.data() + first);
    });
    for (std::size_t i = 0; i < call.count; ++i) {
        const CaseReport& report = reports[i];
        texts.append(report.scored ? py::object(py::str(report.text)) : py::object(py::none()));
        if (!report.scored)
            messages.append(py::str(SkippedCaseMessage(i, report.message)));
        for (const std::string& warning : report.warnings)
            messages.append(py::str(CaseWarningMessage(i, warning)));
    }
    return py::make_tuple(texts, messages);
}

// The whole results text of the cases, as the batch command writes its
// report.
py::bytes resultsText(const py::list& scores, const py::handle& criterion, const py::handle& basis,
                      const py::handle& notes, const std::string& decimalSeparator) {
    const Call call(scores, criterion, basis, notes, decimalSeparator);
    CaseScorer scorer(call.arguments, call.count);
    ResultsText results;
    inBlocks(call.count, [&](std::size_t first, std::size_t last) {
        scorer.appendResultsText(first, last, results);
    });
    return py::bytes(results.text);
}

// The --csv text of figures as score_cases gives them (a row with a figure
// missing left out), numbered from first_row: for comparing figures with
// the batch command's output byte for byte.
py::bytes figuresCsv(const py::dict& columns, std::int64_t firstRow) {
    std::vector<Numbers> figureColumns;
    for (const CaseFigureColumn& column : CaseFigureColumns)
        figureColumns.push_back(columns[py::str(std::string(column.name))].cast<Numbers>());
    const auto count = static_cast<std::size_t>(figureColumns[0].size());
    std::string text;
    AppendFiguresCsvHeader(text);
    std::array<double, CaseFigureCount> figures;
    for (std::size_t i = 0; i < count; ++i) {
        bool missing = false;
        for (std::size_t c = 0; c < figures.size(); ++c) {
            figures[c] = figureColumns[c].data()[i];
            missing = missing || std::isnan(figures[c]);
        }
        if (!missing)
            AppendFiguresCsvRow(text, static_cast<std::size_t>(firstRow) + i, figures);
    }
    return py::bytes(text);
}

} // namespace

PYBIND11_MODULE(_korvessa, m) {
    m.doc() = "The core of Korvessa: scoring and reports of WISC-IV Index scores.";
    m.def("score_cases", &scoreCases, py::arg("scores"), py::arg("criterion"), py::arg("basis"),
          py::arg("notes"), py::arg("decimal_separator"));
    m.def("report_cases", &reportCases, py::arg("scores"), py::arg("criterion"), py::arg("basis"),
          py::arg("notes"), py::arg("decimal_separator"));
    m.def("results_text", &resultsText, py::arg("scores"), py::arg("criterion"), py::arg("basis"),
          py::arg("notes"), py::arg("decimal_separator"));
    m.def("figures_csv", &figuresCsv, py::arg("columns"), py::arg("first_row"));
    m.def(
        "missing_column",
        [](const std::string& name) {
            throw py::value_error(MissingFrameColumn(name).joined("\n"));
        },
        py::arg("name"));
    py::list names;
    for (const CaseFigureColumn& column : CaseFigureColumns)
        names.append(py::str(std::string(column.name)));
    m.attr("FIGURE_COLUMNS") = py::tuple(names);
    // The version and the commit the module was built from, as the programs
    // name them.
    m.attr("__version__") = ApplicationVersion;
    m.attr("COMMIT") = ApplicationCommit;
    // Which extended type the module was built with.
    m.attr("EXTENDED_TYPE") = KORVESSA_NATIVE_EXTENDED ? "hardware" : "software";
}
