// What the browser page calls in the core: the key filter and the notes
// limit, the worksheet's session (its steps), and the profile chart's
// primitives, each returned as plain JavaScript values. The page shows what comes back and
// computes nothing itself.
#include "core/analysis/Analysis.h"
#include "core/chart/ProfileChartDrawing.h"
#include "core/chart/ProfileChartModel.h"
#include "core/chart/ProfileChartText.h"
#include "core/input/NotesLimit.h"
#include "core/input/NumericInput.h"
#include "core/layout/WorksheetLayout.h"
#include "core/worksheet/WorksheetSession.h"
#include "web/PageLayoutStyle.h"
#include "web/PageTextTable.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <utility>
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

// Fields set on out in the order given (name, value, name, value...): each
// converter below builds its plain object through these two.
void setFields(val&) {}

template <typename Value, typename... More>
void setFields(val& out, const char* name, const Value& value, const More&... more) {
    out.set(name, value);
    setFields(out, more...);
}

// out with these fields after those it has.
template <typename... Fields> val withFields(val out, const Fields&... fields) {
    setFields(out, fields...);
    return out;
}

// A plain object with these fields (name, value, name, value...).
template <typename... Fields> val plainObject(const Fields&... fields) {
    return withFields(val::object(), fields...);
}

// The page's message box for what a failure means: a warning, or the
// report of a failed operation.
const char* kindName(FailureMeaning meaning) {
    return meaning == FailureMeaning::OperationFailed ? "error" : "warning";
}

// A failure as the page shows it: its lines, one below the other.
val failureValue(const Failure& failure) {
    return plainObject("message", failure.joined("\n"), "kind",
                       std::string(kindName(failure.meaning)), "beep", failure.asksForAttention);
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
    return withFields(failureValue(cut.message), "text", cut.text);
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

val pointValue(const ChartPoint& point) {
    return plainObject("x", point.x, "y", point.y);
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
        return shape("fill", "left", fill.left, "top", fill.top, "width", fill.width, "height",
                     fill.height, "colour", colourText(fill.colour), "opacity", fill.alpha / 255.0);
    }
    val operator()(const ChartLine& line) const {
        return shape("line", "from", pointValue(line.from), "to", pointValue(line.to), "colour",
                     colourText(line.colour), "width", line.width, "dashed", line.dashed);
    }
    val operator()(const ChartCircle& circle) const {
        return shape("circle", "centre", pointValue(circle.centre), "radius", circle.radius, "fill",
                     colourText(circle.fill), "outline", colourText(circle.outline), "outlineWidth",
                     circle.outlineWidth);
    }
    val operator()(const ChartPolygon& polygon) const {
        val points = val::array();
        for (const ChartPoint& point : polygon.points)
            points.call<void>("push", pointValue(point));
        return shape("polygon", "points", points, "fill", colourText(polygon.fill), "outline",
                     colourText(polygon.outline), "outlineWidth", polygon.outlineWidth);
    }
    val operator()(const ChartText& text) const {
        return shape("text", "x", text.x, "y", text.y, "text", text.text, "pixels",
                     text.font.pixels, "bold", text.font.bold, "colour", colourText(text.colour),
                     "align", std::string(alignName(text.align)));
    }

    template <typename... Fields> static val shape(const char* name, const Fields&... fields) {
        return plainObject("shape", std::string(name), fields...);
    }
};

val chartValue(const ProfileChartModel& model) {
    val primitives = val::array();
    for (const ChartPrimitive& primitive : profileChartPrimitives(model, PageTextMetrics()))
        primitives.call<void>("push", std::visit(PrimitiveValue{}, primitive));
    return plainObject("width", ChartLayout::Width, "height", ChartLayout::Height, "primitives",
                       primitives, "summary", model.summary, "description", profileChartText(model),
                       "dash", ChartDash, "dashGap", ChartDashGap);
}

ScoreTexts scoreTextsOf(const val& texts) {
    const std::vector<std::string> given = stringsOf(texts);
    ScoreTexts scores;
    for (std::size_t i = 0; i < scores.size() && i < given.size(); ++i)
        scores[i] = given[i];
    return scores;
}

// One step as a plain object whose "step" names it; a message's text, kind
// and beep as failureValue gives them.
struct StepValue {
    val operator()(const RejectField& s) const {
        return named(failureValue(s.message), "rejectField", "field", s.field);
    }
    val operator()(const FocusField& s) const { return named("focusField", "field", s.field); }
    val operator()(const SaveWorksheet& s) const {
        return named("saveWorksheet", "bytes", s.bytes);
    }
    val operator()(const ShowWarning& s) const {
        return named(failureValue(s.message), "showWarning");
    }
    val operator()(const ShowResults& s) const {
        return named("showResults", "caption", s.caption);
    }
    val operator()(const AppendText& s) const { return named("appendText", "text", s.text); }
    // The page counts the report's first line from the one the appended
    // text began in.
    val operator()(const ShowNewReport& s) const {
        return named("showNewReport", "lineEnds", s.lineEnds);
    }
    val operator()(const RedrawChart&) const { return named("redrawChart"); }
    val operator()(const ClearEntries&) const { return named("clearEntries"); }
    val operator()(const DeleteSavedWorksheet&) const { return named("deleteSavedWorksheet"); }

    template <typename... Fields> static val named(const char* name, const Fields&... fields) {
        return named(val::object(), name, fields...);
    }
    template <typename... Fields>
    static val named(val out, const char* name, const Fields&... fields) {
        return withFields(std::move(out), "step", std::string(name), fields...);
    }
};

val stepsValue(const WorksheetSteps& steps) {
    val out = val::array();
    for (const WorksheetStep& step : steps)
        out.call<void>("push", std::visit(StepValue{}, step));
    return out;
}

// The worksheet's session as the page holds it: made once with the
// browser's decimal separator, handed the controls' values at each event,
// answering with the steps the page carries out.
class PageWorksheetSession {
public:
    explicit PageWorksheetSession(const std::string& decimalSeparator)
        : m_session(separatorOf(decimalSeparator)) {}

    val compute(const val& scoreTexts, int criterionItem, int basisItem, const val& notesLines) {
        return stepsValue(m_session.compute(
            {scoreTextsOf(scoreTexts), criterionItem, basisItem, stringsOf(notesLines)}));
    }
    val saveFinished(bool saved, bool resultsEmpty, bool resultsEndsWithLineEnd) {
        return stepsValue(m_session.saveFinished(saved, {resultsEmpty, resultsEndsWithLineEnd}));
    }
    static val shown(const val& scoreTexts) {
        return stepsValue(WorksheetSession::shown(scoreTextsOf(scoreTexts)));
    }
    static val clearData() { return stepsValue(WorksheetSession::clearData()); }
    // The score texts a saved worksheet restores, in order, and the failure
    // that stopped the reading, if one did.
    static val restore(const std::string& bytes) {
        const RestoredWorksheet restored = WorksheetSession::restore(bytes);
        return plainObject("texts", arrayOf(restored.scores), "failure",
                           restored.failure ? failureValue(*restored.failure) : val::null());
    }

    bool hasCase() const { return m_session.hasCase(); }
    // The profile chart of the case computed last, as primitives.
    val chart() const {
        return m_session.hasCase() ? chartValue(m_session.lastChart()) : val::null();
    }

private:
    WorksheetSession m_session;
};

// A Compute of one case run once, into a session that nothing keeps: the
// browser compiles the module's code as it first runs, which the page has
// it do while idle rather than at its first Compute.
void prepareCompute() {
    PageWorksheetSession scratch(".");
    val scores = val::array();
    for (int i = 0; i < IndexCount; ++i)
        scores.call<void>("push", std::string("100"));
    scratch.compute(scores, CriterionDefault, DifferenceBasisDefault, val::array());
    scratch.saveFinished(true, true, false);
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
    emscripten::class_<PageWorksheetSession>("WorksheetSession")
        .constructor<std::string>()
        .function("compute", &PageWorksheetSession::compute)
        .function("saveFinished", &PageWorksheetSession::saveFinished)
        .class_function("shown", &PageWorksheetSession::shown)
        .class_function("clearData", &PageWorksheetSession::clearData)
        .class_function("restore", &PageWorksheetSession::restore)
        .function("hasCase", &PageWorksheetSession::hasCase)
        .function("chart", &PageWorksheetSession::chart);
    emscripten::function("prepareCompute", &prepareCompute);
    emscripten::function("pageTexts", &pageTexts);
    emscripten::function("pageLayoutStyle", &pageLayoutStyle);
    emscripten::function("pageNarrowLayoutQuery", &pageNarrowLayoutQuery);
}
