#include "desktop-win32/ProfileChart/ProfileChartWindow.h"

#include "core/chart/ChartPalette.h"
#include "core/common/ModuleStrings.h"
#include "core/layout/ChartWindowLayout.h"
#include "desktop-win32/platform/Dialogs.h"
#include "desktop-win32/platform/Text.h"

#include <algorithm>
#include <objidl.h>
// GDI+ uses min and max, which NOMINMAX keeps out of windows.h.
namespace Gdiplus {
using std::max;
using std::min;
} // namespace Gdiplus
#include <gdiplus.h>

#include <cmath>
#include <memory>

namespace {

using namespace ChartWindowLayout;
namespace G = Gdiplus;

constexpr const wchar_t* ClassName = L"KorvessaProfileChart";
constexpr float TitlePixels = 13;
constexpr float LabelPixels = 12;
constexpr float SmallPixels = 11;
// The abnormal marker's diamond reaches further than the circle's radius, so
// that both cover about the same area.
constexpr double DiamondReach = 1.3;
constexpr double LegendSampleWidth = 24;
constexpr double LegendItemGap = 22;
constexpr double LegendTextGap = 6;
constexpr BYTE LabelPatchAlpha = 210;
constexpr double LabelPatchPadding = 2;
// The PNG encoder of GDI+.
constexpr CLSID PngEncoder = {
    0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

G::Color colour(const ChartRgb& rgb, BYTE alpha = 255) {
    return G::Color(alpha, rgb.red, rgb.green, rgb.blue);
}

G::REAL f(double value) {
    return static_cast<G::REAL>(value);
}

enum class Align { Left, Centre, Right };

// A painter over a GDI+ surface in the chart's logical pixels.
class ChartPainter {
public:
    explicit ChartPainter(G::Graphics& graphics) : m_graphics(graphics), m_family(L"Arial") {
        m_graphics.SetSmoothingMode(G::SmoothingModeAntiAlias);
        m_graphics.SetTextRenderingHint(G::TextRenderingHintAntiAliasGridFit);
        m_format.SetFormatFlags(m_format.GetFormatFlags() | G::StringFormatFlagsNoWrap |
                                G::StringFormatFlagsMeasureTrailingSpaces);
        if (m_family.GetLastStatus() != G::Ok)
            m_familyFallback.reset(G::FontFamily::GenericSansSerif()->Clone());
    }

    void setFont(float pixels, bool bold, const ChartRgb& rgb) {
        m_style = bold ? G::FontStyleBold : G::FontStyleRegular;
        m_font = std::make_unique<G::Font>(&family(), pixels, m_style, G::UnitPixel);
        m_pixels = pixels;
        m_textColour = colour(rgb);
    }

    double textWidth(const std::wstring& s) const {
        G::RectF box;
        m_graphics.MeasureString(s.c_str(), static_cast<INT>(s.size()), m_font.get(),
                                 G::PointF(0, 0), &m_format, &box);
        return box.Width;
    }
    double ascent() const {
        return m_pixels * family().GetCellAscent(m_style) / family().GetEmHeight(m_style);
    }
    double descent() const {
        return m_pixels * family().GetCellDescent(m_style) / family().GetEmHeight(m_style);
    }
    // Capitals of Arial and Liberation Sans stand 0.716 of the em high.
    double capHeight() const { return m_pixels * 0.716; }
    double baselineCentredOn(double y) const { return y + capHeight() / 2; }

    // s with its baseline at y, its left edge, middle or right edge at x.
    void text(double x, double y, const std::string& utf8, Align align) {
        const std::wstring s = widen(utf8);
        const double width = textWidth(s);
        if (align == Align::Centre)
            x -= width / 2;
        else if (align == Align::Right)
            x -= width;
        G::SolidBrush brush(m_textColour);
        m_graphics.DrawString(s.c_str(), static_cast<INT>(s.size()), m_font.get(),
                              G::PointF(f(x), f(y - ascent())), &m_format, &brush);
    }
    // As text, on a patch of the background.
    void label(double x, double y, const std::string& utf8, Align align) {
        const double width = textWidth(widen(utf8));
        const double left = align == Align::Centre  ? x - width / 2
                            : align == Align::Right ? x - width
                                                    : x;
        fill(left - LabelPatchPadding, y - ascent(), width + 2 * LabelPatchPadding,
             ascent() + descent(), colour(ChartPalette::Background, LabelPatchAlpha));
        text(x, y, utf8, align);
    }
    void fill(double x, double y, double w, double h, const G::Color& c) {
        G::SolidBrush brush(c);
        m_graphics.FillRectangle(&brush, f(x), f(y), f(w), f(h));
    }
    void line(double x1, double y1, double x2, double y2, const ChartRgb& rgb, double width,
              bool dashed = false) {
        G::Pen pen(colour(rgb), f(width));
        if (dashed) {
            const G::REAL dashes[] = {4, 3};
            pen.SetDashPattern(dashes, 2);
        }
        m_graphics.DrawLine(&pen, f(x1), f(y1), f(x2), f(y2));
    }
    void marker(double x, double y, bool abnormal) {
        const double r = ChartLayout::MarkerRadius;
        G::Pen outline(colour(ChartPalette::Text), 1);
        if (abnormal) {
            const double d = r * DiamondReach;
            const G::PointF points[] = {
                {f(x), f(y - d)}, {f(x + d), f(y)}, {f(x), f(y + d)}, {f(x - d), f(y)}};
            G::SolidBrush brush(colour(ChartPalette::AbnormalMarker));
            m_graphics.FillPolygon(&brush, points, 4);
            m_graphics.DrawPolygon(&outline, points, 4);
        } else {
            G::SolidBrush brush(colour(ChartPalette::NormalMarker));
            m_graphics.FillEllipse(&brush, f(x - r), f(y - r), f(2 * r), f(2 * r));
            m_graphics.DrawEllipse(&outline, f(x - r), f(y - r), f(2 * r), f(2 * r));
        }
    }

private:
    const G::FontFamily& family() const { return m_familyFallback ? *m_familyFallback : m_family; }

    G::Graphics& m_graphics;
    G::FontFamily m_family;
    std::unique_ptr<G::FontFamily> m_familyFallback;
    G::StringFormat m_format{G::StringFormat::GenericTypographic()};
    std::unique_ptr<G::Font> m_font;
    float m_pixels = 12;
    INT m_style = G::FontStyleRegular;
    G::Color m_textColour;
};

void drawScorePanel(ChartPainter& p, const ProfileChartModel& chart) {
    const ChartRect& plot = chart.scorePlot;
    p.setFont(TitlePixels, true, ChartPalette::Text);
    p.text(ChartLayout::Margin, ChartLayout::TitleBaseline, chart.scoreTitle, Align::Left);
    p.fill(plot.left, chart.bandTop, plot.width(), chart.bandBottom - chart.bandTop,
           colour(ChartPalette::Band));
    p.setFont(SmallPixels, false, ChartPalette::QuietText);
    for (const ChartTick& tick : chart.scoreTicks) {
        p.line(plot.left, tick.position, plot.right, tick.position, ChartPalette::Grid, 1);
        p.text(ChartLayout::ScoreTickLabelRight, p.baselineCentredOn(tick.position), tick.text,
               Align::Right);
    }
    p.line(plot.left, chart.cutOffY, plot.right, chart.cutOffY, ChartPalette::Guide, 1.5, true);
    p.setFont(LabelPixels, true, ChartPalette::Text);
    p.text(ChartLayout::CutOffLabelLeft, p.baselineCentredOn(chart.cutOffY), chart.criterionLabel,
           Align::Left);
    for (const ScoreMark& mark : chart.scores) {
        p.marker(mark.x, mark.y, mark.abnormallyLow);
        const double reach = ChartLayout::MarkerRadius * DiamondReach + ChartLayout::LabelGap;
        p.setFont(LabelPixels, true, ChartPalette::Text);
        p.label(mark.x, mark.y - reach, mark.scoreText, Align::Centre);
        p.setFont(SmallPixels, mark.abnormallyLow, ChartPalette::Text);
        p.label(mark.x, mark.y + reach + p.capHeight(), mark.lowerText, Align::Centre);
        p.setFont(LabelPixels, true, ChartPalette::Text);
        p.text(mark.x, ChartLayout::AxisLabelBaseline, mark.label, Align::Centre);
    }
}

void drawDifferencePanel(ChartPainter& p, const ProfileChartModel& chart) {
    const ChartRect& plot = chart.differencePlot;
    p.setFont(TitlePixels, true, ChartPalette::Text);
    p.text(ChartLayout::DifferencePanelLeft, ChartLayout::TitleBaseline, chart.differenceTitle,
           Align::Left);
    p.setFont(SmallPixels, false, ChartPalette::QuietText);
    p.text(ChartLayout::ValueColumnRight, ChartLayout::ColumnHeadingBaseline, chart.valueHeading,
           Align::Right);
    p.text(ChartLayout::PercentColumnRight, ChartLayout::ColumnHeadingBaseline, chart.largerHeading,
           Align::Right);
    for (const ChartTick& tick : chart.differenceTicks) {
        const bool zero = tick.value == 0;
        p.line(tick.position, plot.top, tick.position, plot.bottom,
               zero ? ChartPalette::Axis : ChartPalette::Grid, zero ? 1.5 : 1);
        p.text(tick.position, ChartLayout::AxisLabelBaseline, tick.text, Align::Centre);
    }
    for (const DifferenceBar& bar : chart.differences) {
        const double half = ChartLayout::BarThickness / 2;
        p.fill(std::min(bar.zeroX, bar.endX), bar.y - half, std::fabs(bar.endX - bar.zeroX),
               2 * half,
               colour(bar.abnormal ? ChartPalette::AbnormalBar : ChartPalette::NormalBar));
        const double reach = ChartLayout::CriticalMarkReach;
        for (double x : {bar.criticalLowX, bar.criticalHighX})
            p.line(x, bar.y - reach, x, bar.y + reach, ChartPalette::Guide, 1.5, true);
        p.marker(bar.endX, bar.y, bar.abnormal);
        p.setFont(LabelPixels, true, ChartPalette::Text);
        const double baseline = p.baselineCentredOn(bar.y);
        p.text(ChartLayout::RowLabelRight, baseline, bar.label, Align::Right);
        p.setFont(LabelPixels, bar.abnormal, ChartPalette::Text);
        p.text(ChartLayout::ValueColumnRight, baseline, bar.valueText, Align::Right);
        p.text(ChartLayout::PercentColumnRight, baseline, bar.largerText, Align::Right);
    }
}

// One legend item: its sample in a box at x, then its text. Returns where
// the next item begins.
template <typename Sample>
double legendItem(ChartPainter& p, double x, const std::string& label, Sample drawSample) {
    const double middle = ChartLayout::LegendMiddle;
    drawSample(x, middle - 7, LegendSampleWidth, 14.0);
    p.setFont(SmallPixels, false, ChartPalette::Text);
    const double textLeft = x + LegendSampleWidth + LegendTextGap;
    p.text(textLeft, p.baselineCentredOn(middle), label, Align::Left);
    return textLeft + p.textWidth(widen(label)) + LegendItemGap;
}

void drawLegend(ChartPainter& p, const ProfileChartModel& chart) {
    const auto markSample = [&p](bool abnormal) {
        return [&p, abnormal](double x, double y, double w, double h) {
            const double end = x + w - ChartLayout::MarkerRadius * DiamondReach;
            p.fill(x, y, end - x, h,
                   colour(abnormal ? ChartPalette::AbnormalBar : ChartPalette::NormalBar));
            p.marker(end, y + h / 2, abnormal);
        };
    };
    double x = ChartLayout::Margin;
    x = legendItem(p, x, chart.normalLegend, markSample(false));
    x = legendItem(p, x, chart.abnormalLegend, markSample(true));
    x = legendItem(p, x, chart.criterionLegend, [&p](double left, double y, double w, double h) {
        p.line(left, y + h / 2, left + w, y + h / 2, ChartPalette::Guide, 1.5, true);
    });
    legendItem(p, x, chart.bandLegend, [&p](double left, double y, double w, double h) {
        p.fill(left, y, w, h, colour(ChartPalette::Band));
    });
}

// The chart in the graphics' coordinates, which must be its logical pixels.
void paintChart(G::Graphics& graphics, const ProfileChartModel& chart) {
    ChartPainter p(graphics);
    p.fill(0, 0, ChartLayout::Width, ChartLayout::Height, colour(ChartPalette::Background));
    drawScorePanel(p, chart);
    drawDifferencePanel(p, chart);
    drawLegend(p, chart);
    p.setFont(LabelPixels, false, ChartPalette::Text);
    p.text(ChartLayout::Margin, ChartLayout::SummaryBaseline, chart.summary, Align::Left);
}

constexpr int ChartWidth = static_cast<int>(ChartLayout::Width);
constexpr int ChartHeight = static_cast<int>(ChartLayout::Height);
constexpr int ButtonTopInWindow = ChartHeight + Gap;
constexpr int ClientHeight = ButtonTopInWindow + ButtonHeight + Gap;

} // namespace

Result<void> saveProfileChartPng(const ProfileChartModel& chart, const std::wstring& path) {
    G::Bitmap bitmap(ChartWidth, ChartHeight, PixelFormat32bppARGB);
    {
        G::Graphics graphics(&bitmap);
        paintChart(graphics, chart);
    }
    if (bitmap.Save(path.c_str(), &PngEncoder, nullptr) != G::Ok)
        return Failure{NotDrawnText, MessageKind::ErrorReport, false};
    return {};
}

ProfileChartWindow::ProfileChartWindow() : m_saveDialog(widen(FirstImageName), L"*.png", L"png") {
    G::GdiplusStartupInput input;
    G::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

ProfileChartWindow::~ProfileChartWindow() {
    if (m_window)
        DestroyWindow(m_window);
    G::GdiplusShutdown(m_gdiplusToken);
}

void ProfileChartWindow::create(HINSTANCE instance, HWND owner, HICON icon, HICON smallIcon) {
    registerWindowClass(instance, ClassName,
                        ownerWindowProc<ProfileChartWindow, &ProfileChartWindow::m_window,
                                        &ProfileChartWindow::handleMessage>,
                        icon, smallIcon);
    m_window =
        CreateWindowExW(0, ClassName, widen(std::string(CaptionPrefix) + ApplicationTitle).c_str(),
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                        CW_USEDEFAULT, 100, 100, owner, nullptr, instance, this);
    const int font = m_layout.addFont(SansSerifFace, ButtonFontPixels, true);
    const int closeLeft = ChartWidth - Gap - ButtonWidth;
    const int saveLeft = closeLeft - ButtonGap - ButtonWidth;
    m_saveImage = createControl(m_window, L"Button", SaveImageCaption, BS_PUSHBUTTON, IdSaveImage);
    m_layout.add(m_saveImage, {saveLeft, ButtonTopInWindow, ButtonWidth, ButtonHeight}, font);
    m_close = createControl(m_window, L"Button", CloseCaption, BS_PUSHBUTTON, IdClose);
    m_layout.add(m_close, {closeLeft, ButtonTopInWindow, ButtonWidth, ButtonHeight}, font);
    m_keyboard.addStop(m_saveImage);
    m_keyboard.addStop(m_close);
    const UINT dpi = windowDpi(m_window);
    m_layout.apply(dpi);
    setClientSize(m_window, ChartWidth, ClientHeight, dpi);
    centreOnScreen(m_window);
}

void ProfileChartWindow::showChart(const ProfileChartModel& chart) {
    m_chart = chart;
    InvalidateRect(m_window, nullptr, FALSE);
}

void ProfileChartWindow::show() {
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetFocus(m_saveImage);
}

bool ProfileChartWindow::isVisible() const {
    return m_window && IsWindowVisible(m_window);
}

bool ProfileChartWindow::handleKeyboard(const MSG& message) {
    // With no control focused the window itself gets the key, as a system
    // key.
    const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (keyDown && message.wParam == VK_ESCAPE &&
        (message.hwnd == m_window || IsChild(m_window, message.hwnd))) {
        ShowWindow(m_window, SW_HIDE);
        return true;
    }
    return m_keyboard.handle(message);
}

void ProfileChartWindow::paint(HDC dc) {
    const UINT dpi = m_layout.dpi();
    const int width = scaled(ChartWidth, dpi);
    const int height = scaled(ChartHeight, dpi);
    // Drawn off screen, then copied, so that nothing flickers.
    G::Bitmap buffer(width, height, PixelFormat32bppARGB);
    {
        G::Graphics graphics(&buffer);
        graphics.ScaleTransform(f(dpi / 96.0), f(dpi / 96.0));
        paintChart(graphics, m_chart);
    }
    G::Graphics screen(dc);
    screen.DrawImage(&buffer, 0, 0, width, height);
}

void ProfileChartWindow::saveImage() {
    const bool chosen = m_saveDialog.execute(m_window);
    // Some window managers hand the activation to the results window, the
    // chart's owner, when the dialog closes; it stays with the chart.
    SetForegroundWindow(m_window);
    SetFocus(m_saveImage);
    if (!chosen)
        return;
    const Result<void> saved = saveProfileChartPng(m_chart, m_saveDialog.fileName());
    if (!saved.ok())
        showMessage(m_window, saved.failure());
}

LRESULT ProfileChartWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IdSaveImage) {
            saveImage();
            return 0;
        }
        if (LOWORD(wParam) == IdClose) {
            ShowWindow(m_window, SW_HIDE);
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paintInfo;
        HDC dc = BeginPaint(m_window, &paintInfo);
        paint(dc);
        EndPaint(m_window, &paintInfo);
        return 0;
    }
    case WM_CLOSE:
        ShowWindow(m_window, SW_HIDE);
        return 0;
    case WM_ACTIVATE:
        // The focus comes back to the button that had it (Save Image at first).
        if (restoreFocusOnActivate(m_window, wParam, m_lastFocus, m_saveImage))
            return 0;
        break;
    case WM_DPICHANGED: {
        const UINT dpi = HIWORD(wParam);
        m_layout.apply(dpi);
        moveToSuggestedRect(m_window, lParam);
        setClientSize(m_window, ChartWidth, ClientHeight, dpi);
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}
