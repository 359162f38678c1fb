// What the browser page calls in the core: the worksheet's checks, the saved
// worksheet's format, the report and the profile chart's primitives, each
// returned as plain JavaScript values. The page shows what comes back and
// computes nothing itself.
#include "core/analysis/Analysis.h"
#include "core/chart/ProfileChartDrawing.h"
#include "core/chart/ProfileChartModel.h"
#include "core/chart/ProfileChartText.h"
#include "core/common/ModuleStrings.h"
#include "core/common/RegionalSettings.h"
#include "core/input/NotesLimit.h"
#include "core/input/NumericInput.h"
#include "core/input/SavedWorksheetFormat.h"
#include "core/input/WorksheetFields.h"
#include "core/report/Report.h"
#include "core/worksheet/Compute.h"
#include "core/worksheet/ResultsText.h"
#include "web/PageLayoutStyle.h"
#include "web/PageTextTable.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

using emscripten::val;
using namespace korvessa;

namespace {

// The page measures its own fonts, as every face does; these call the
// functions it has given the module.
// clang-format off
EM_JS(double, pageTextWidth, (const char* text, int pixels, int bold), {
    return Module["chartTextWidth"](UTF8ToString(text), pixels, bold !== 0);
});
EM_JS(double, pageFontMetric, (int which, int pixels, int bold), {
    return Module["chartFontMetric"](which, pixels, bold !== 0);
});
// clang-format on

enum FontMetric { Ascent = 0, Descent = 1, CapHeight = 2 };

class PageTextMetrics final : public ChartTextMetrics {
public:
    double width(const std::string& text, const ChartFont& font) const override {
        return pageTextWidth(text.c_str(), font.pixels, font.bold ? 1 : 0);
    }
    double ascent(const ChartFont& font) const override { return metric(Ascent, font); }
    double descent(const ChartFont& font) const override { return metric(Descent, font); }
    double capHeight(const ChartFont& font) const override { return metric(CapHeight, font); }

private:
    static double metric(FontMetric which, const ChartFont& font) {
        return pageFontMetric(which, font.pixels, font.bold ? 1 : 0);
    }
};

// The page's message box for what a failure means: a warning, or the
// report of a failed operation.
const char* kindName(FailureMeaning meaning) {
    return meaning == FailureMeaning::OperationFailed ? "error" : "warning";
}

// A failure as the page shows it: its lines, one below the other.
val failureValue(const Failure& failure) {
    val out = val::object();
    out.set("message", failure.joined("\n"));
    out.set("kind", std::string(kindName(failure.meaning)));
    out.set("beep", failure.asksForAttention);
    return out;
}

std::vector<std::string> stringsOf(const val& array) {
    return emscripten::vecFromJSArray<std::string>(array);
}

val arrayOf(const std::vector<std::string>& strings) {
    val out = val::array();
    for (const std::string& s : strings)
        out.call<void>("push", s);
    return out;
}

char separatorOf(const std::string& decimalSeparator) {
    return decimalSeparator.size() == 1 ? decimalSeparator[0] : '.';
}

// The key filter for one typed character (a UTF-16 code unit): null when it
// passes, else the beep and message with which the field discards it.
val filterKey(int code) {
    const char typed = code < 0 || code > 0xff ? '?' : static_cast<char>(code);
    const Result<char> filtered = FilterNumericKey(typed);
    return filtered.ok() ? val::null() : failureValue(filtered.failure());
}

// A text longer than the limit: its first characters and the message.
val truncateInput(const std::string& text) {
    const TruncatedInput cut = TruncateInput(text);
    val out = failureValue(cut.message);
    out.set("text", cut.text);
    return out;
}

int maxInputLength() {
    return MaxInputLength;
}

// What of inserted, its line breaks as the field's (LF), fits in the notes
// beside kept (the text without the selection that it replaces).
std::string notesFitting(const std::string& kept, const std::string& inserted) {
    const std::string text = NotesWithLineEnds(inserted, "\n");
    return text.substr(0, NotesFittingPrefix(text, NotesRoom(kept)));
}

// The four score texts checked in order (VC, PR, WM, PS): the scores, or the
// first rejection with the index of its field, its numbers written with
// decimalSeparator.
val checkScores(const val& texts, const std::string& decimalSeparator) {
    const std::vector<std::string> given = stringsOf(texts);
    std::array<std::string, IndexCount> fields;
    std::array<std::string, IndexCount> fieldNames;
    for (int i = 0; i < IndexCount; ++i) {
        if (i < static_cast<int>(given.size()))
            fields[i] = given[i];
        fieldNames[i] = ScoreFields[i].caption;
    }
    FixedRegionalSettings settings(separatorOf(decimalSeparator));
    const Installed<RegionalSettings> installed(settings);
    const Result<IndexScores, FieldFailure> scores = CheckScoreTexts(fields, fieldNames);
    if (!scores.ok()) {
        val out = failureValue(scores.failure().failure);
        out.set("field", IndexSlot(scores.failure().field));
        return out;
    }
    val out = val::object();
    val values = val::array();
    for (const double score : scores.value())
        values.call<void>("push", score);
    out.set("scores", values);
    return out;
}

// The saved worksheet's bytes for the score texts: each text as typed and a
// blank, then a blank for each of the four inputs that are always empty.
std::string savedWorksheet(const val& texts) {
    std::vector<std::string> fields = stringsOf(texts);
    fields.resize(8);
    std::string bytes;
    for (const std::string& field : fields)
        bytes += field + " ";
    return bytes;
}

// The score texts a saved worksheet restores, in order, and the failure that
// stopped the reading, if one did.
val restoreSavedWorksheet(const std::string& bytes) {
    std::vector<std::string> texts;
    std::size_t position = 0;
    val out = val::object();
    out.set("failure", val::null());
    for (int i = 0; i < IndexCount; ++i) {
        const SavedNumber number = ReadSavedNumber(bytes, position);
        if (!number.ok) {
            out.set("failure", failureValue(Failure{std::string(InvalidNumericInputText) + ".",
                                                    FailureMeaning::OperationFailed}));
            break;
        }
        texts.push_back(FormatGeneral6(number.value));
    }
    out.set("texts", arrayOf(texts));
    return out;
}

val pointValue(const ChartPoint& point) {
    val out = val::object();
    out.set("x", point.x);
    out.set("y", point.y);
    return out;
}

std::string colourText(const ChartRgb& rgb) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (const unsigned char c : {rgb.red, rgb.green, rgb.blue}) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const char* alignName(ChartAlign align) {
    switch (align) {
    case ChartAlign::Centre:
        return "centre";
    case ChartAlign::Right:
        return "right";
    case ChartAlign::Left:
        break;
    }
    return "left";
}

// One primitive as a plain object whose "shape" names its kind.
struct PrimitiveValue {
    val operator()(const ChartFill& fill) const {
        val out = shape("fill");
        out.set("left", fill.left);
        out.set("top", fill.top);
        out.set("width", fill.width);
        out.set("height", fill.height);
        out.set("colour", colourText(fill.colour));
        out.set("opacity", fill.alpha / 255.0);
        return out;
    }
    val operator()(const ChartLine& line) const {
        val out = shape("line");
        out.set("from", pointValue(line.from));
        out.set("to", pointValue(line.to));
        out.set("colour", colourText(line.colour));
        out.set("width", line.width);
        out.set("dashed", line.dashed);
        return out;
    }
    val operator()(const ChartCircle& circle) const {
        val out = shape("circle");
        out.set("centre", pointValue(circle.centre));
        out.set("radius", circle.radius);
        out.set("fill", colourText(circle.fill));
        out.set("outline", colourText(circle.outline));
        out.set("outlineWidth", circle.outlineWidth);
        return out;
    }
    val operator()(const ChartPolygon& polygon) const {
        val out = shape("polygon");
        val points = val::array();
        for (const ChartPoint& point : polygon.points)
            points.call<void>("push", pointValue(point));
        out.set("points", points);
        out.set("fill", colourText(polygon.fill));
        out.set("outline", colourText(polygon.outline));
        out.set("outlineWidth", polygon.outlineWidth);
        return out;
    }
    val operator()(const ChartText& text) const {
        val out = shape("text");
        out.set("x", text.x);
        out.set("y", text.y);
        out.set("text", text.text);
        out.set("pixels", text.font.pixels);
        out.set("bold", text.font.bold);
        out.set("colour", colourText(text.colour));
        out.set("align", std::string(alignName(text.align)));
        return out;
    }

    static val shape(const char* name) {
        val out = val::object();
        out.set("shape", std::string(name));
        return out;
    }
};

val chartValue(const ProfileChartModel& model) {
    val primitives = val::array();
    for (const ChartPrimitive& primitive : profileChartPrimitives(model, PageTextMetrics()))
        primitives.call<void>("push", std::visit(PrimitiveValue{}, primitive));
    val out = val::object();
    out.set("width", ChartLayout::Width);
    out.set("height", ChartLayout::Height);
    out.set("primitives", primitives);
    out.set("summary", model.summary);
    out.set("description", profileChartText(model));
    out.set("dash", ChartDash);
    out.set("dashGap", ChartDashGap);
    return out;
}

// How many line ends of the text added come before the report's own first
// line: those of the separator, which the same report after an empty text
// (alone) does without.
int separatorLineEnds(const std::string& added, const std::string& alone) {
    const std::size_t separator = added.size() >= alone.size() ? added.size() - alone.size() : 0;
    return static_cast<int>(
        std::count(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(separator), '\n'));
}

// The results window's text besides what its control holds: the case
// computed last, for the chart.
class PageResultsText {
public:
    // The analysis of accepted scores: the warnings to show first, and the
    // text the report adds to a results text whose end is described.
    val appendReport(const val& scoreValues, int criterion, int differenceBasis,
                     const val& notesLines, bool resultsEmpty, bool resultsEndsWithLineEnd,
                     const std::string& decimalSeparator) {
        const std::vector<double> given = emscripten::vecFromJSArray<double>(scoreValues);
        IndexScores scores{};
        for (int i = 0; i < IndexCount && i < static_cast<int>(given.size()); ++i)
            scores[i] = given[i];
        val out = val::object();
        const bool known = criterion >= 0 && criterion < CriterionCount &&
                           (differenceBasis == 0 || differenceBasis == 1);
        const AnalysisOptions options =
            SelectedOptions(known ? criterion : 4, known ? differenceBasis : 1);
        if (!known || !IsAnalysable(scores, options)) {
            out.set("report", val::null());
            return out;
        }
        const AnalysisResult result = AnalyseScores(scores, options);
        val warnings = val::array();
        for (const Failure& warning : result.messages)
            warnings.call<void>("push", failureValue(warning));
        out.set("warnings", warnings);
        FixedRegionalSettings settings(separatorOf(decimalSeparator));
        const Installed<RegionalSettings> installed(settings);
        const std::vector<std::string> notes = stringsOf(notesLines);
        const std::string added = m_text.appendReport({resultsEmpty, resultsEndsWithLineEnd},
                                                      result, options, notes, NotesCaptionText);
        const std::string alone = ComposeReportAfter(
            {true, false}, result, options, notes, NotesCaptionText, separatorOf(decimalSeparator));
        out.set("report", added);
        out.set("reportLineEnds", separatorLineEnds(added, alone));
        return out;
    }

    bool hasCase() const { return m_text.hasCase(); }

    // The profile chart of the case computed last, as primitives.
    val chart() const { return m_text.hasCase() ? chartValue(m_text.lastChart()) : val::null(); }

private:
    ResultsText m_text;
};

// The analysis, the report and the chart of one case run once, into results
// that nothing keeps: the browser compiles the module's code as it first
// runs, which the page has it do while idle rather than at its first Compute.
void prepareCompute() {
    IndexScores scores{};
    scores.fill(NarrowRangeLow);
    PageResultsText scratch;
    const val none = val::array();
    val given = val::array();
    for (const double score : scores)
        given.call<void>("push", score);
    scratch.appendReport(given, 0, 0, none, true, false, ".");
    scratch.chart();
}

// The page's fixed texts by name, for the page's build and for its code.
val pageTexts() {
    val out = val::object();
    for (const PageText& text : pageTextTable())
        out.set(text.name, text.value);
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(korvessa) {
    emscripten::function("filterKey", &filterKey);
    emscripten::function("truncateInput", &truncateInput);
    emscripten::function("maxInputLength", &maxInputLength);
    emscripten::function("notesFitting", &notesFitting);
    emscripten::function("checkScores", &checkScores);
    emscripten::function("savedWorksheet", &savedWorksheet);
    emscripten::function("restoreSavedWorksheet", &restoreSavedWorksheet);
    emscripten::class_<PageResultsText>("ResultsText")
        .constructor<>()
        .function("appendReport", &PageResultsText::appendReport)
        .function("hasCase", &PageResultsText::hasCase)
        .function("chart", &PageResultsText::chart);
    emscripten::function("prepareCompute", &prepareCompute);
    emscripten::function("pageTexts", &pageTexts);
    emscripten::function("pageLayoutStyle", &pageLayoutStyle);
    emscripten::function("pageNarrowLayoutQuery", &pageNarrowLayoutQuery);
}
