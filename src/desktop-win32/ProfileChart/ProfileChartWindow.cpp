/*
 * Draws a profile chart with GDI+, on the window and into a PNG file, through the same paintChart.
 * ChartPainter plays two parts there: profileChartPrimitives measures text with it while laying
 * the chart out, and std::visit then hands it each primitive to draw. The window keeps the model
 * last given to showChart, which both painting and saving read. The constructor starts GDI+ and
 * the destructor shuts it down, and create must run before the methods that show the window or
 * fill its controls.
 */
#include "desktop-win32/ProfileChart/ProfileChartWindow.h"

#include "core/chart/ProfileChartDrawing.h"
#include "core/chart/ProfileChartText.h"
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

#include <memory>
#include <variant>
#include <vector>

using namespace korvessa;

namespace {

using namespace ChartWindowLayout;
namespace G = Gdiplus;

constexpr const wchar_t* ClassName = L"KorvessaProfileChart";
// The PNG encoder of GDI+.
constexpr CLSID PngEncoder = {
    0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

G::Color colour(const ChartRgb& rgb, BYTE alpha = 255) {
    return G::Color(alpha, rgb.red, rgb.green, rgb.blue);
}

G::REAL f(double value) {
    return static_cast<G::REAL>(value);
}

// Draws the chart's primitives on a GDI+ surface in the chart's logical
// pixels, and measures its fonts there.
class ChartPainter : public ChartTextMetrics {
public:
    explicit ChartPainter(G::Graphics& graphics) : m_graphics(graphics), m_family(L"Arial") {
        m_graphics.SetSmoothingMode(G::SmoothingModeAntiAlias);
        m_graphics.SetTextRenderingHint(G::TextRenderingHintAntiAliasGridFit);
        // Added to the typographic format's own flags: a text stays on one line, and spaces at its
        // end count in its width, which centred and right-aligned texts are placed by.
        m_format.SetFormatFlags(m_format.GetFormatFlags() | G::StringFormatFlagsNoWrap |
                                G::StringFormatFlagsMeasureTrailingSpaces);
        // Without Arial the generic sans-serif family is used. It is cloned because GDI+ owns the
        // object GenericSansSerif returns, while the painter deletes its own.
        if (m_family.GetLastStatus() != G::Ok)
            m_familyFallback.reset(G::FontFamily::GenericSansSerif()->Clone());
    }

    double width(const std::string& text, const ChartFont& font) const override {
        setFont(font);
        return textWidth(widen(text));
    }
    double ascent(const ChartFont& font) const override {
        setFont(font);
        return ascent();
    }
    double descent(const ChartFont& font) const override {
        setFont(font);
        // The family states its descent in design units, so it is scaled by pixels per em: 434
        // units of a 2048-unit em at 12 pixels make about 2.5 pixels. Multiplying by the float
        // first keeps the division from being a whole-number one.
        return m_pixels * family().GetCellDescent(m_style) / family().GetEmHeight(m_style);
    }
    // Capitals of Arial and Liberation Sans stand 0.716 of the em high.
    double capHeight(const ChartFont& font) const override {
        setFont(font);
        // The same share is used for the fallback family; at 20 pixels it gives 14.32.
        return m_pixels * 0.716;
    }

    void operator()(const ChartFill& fill) const {
        G::SolidBrush brush(colour(fill.colour, fill.alpha));
        m_graphics.FillRectangle(&brush, f(fill.left), f(fill.top), f(fill.width), f(fill.height));
    }
    void operator()(const ChartLine& line) const {
        G::Pen pen(colour(line.colour), f(line.width));
        if (line.dashed) {
            const G::REAL dashes[] = {f(ChartDash), f(ChartDashGap)};
            pen.SetDashPattern(dashes, 2);
        }
        m_graphics.DrawLine(&pen, f(line.from.x), f(line.from.y), f(line.to.x), f(line.to.y));
    }
    void operator()(const ChartCircle& circle) const {
        const double x = circle.centre.x;
        const double y = circle.centre.y;
        const double r = circle.radius;
        G::SolidBrush brush(colour(circle.fill));
        G::Pen outline(colour(circle.outline), f(circle.outlineWidth));
        // GDI+ takes an ellipse by its bounding box: a centre of (50, 40) and a radius of 3 give a
        // 6 by 6 box at (47, 37). The outline comes second, so that the fill does not cover its
        // inner half.
        m_graphics.FillEllipse(&brush, f(x - r), f(y - r), f(2 * r), f(2 * r));
        m_graphics.DrawEllipse(&outline, f(x - r), f(y - r), f(2 * r), f(2 * r));
    }
    void operator()(const ChartPolygon& polygon) const {
        std::vector<G::PointF> points;
        for (const ChartPoint& point : polygon.points)
            points.emplace_back(f(point.x), f(point.y));
        const INT count = static_cast<INT>(points.size());
        G::SolidBrush brush(colour(polygon.fill));
        G::Pen outline(colour(polygon.outline), f(polygon.outlineWidth));
        m_graphics.FillPolygon(&brush, points.data(), count);
        // DrawPolygon joins the last point to the first itself, so the points need not repeat the
        // first one.
        m_graphics.DrawPolygon(&outline, points.data(), count);
    }
    // The text with its baseline at y, its left edge, middle or right edge
    // at x.
    void operator()(const ChartText& text) const {
        // Must come before textWidth and ascent, which read the font, size and style set here.
        setFont(text.font);
        const std::wstring s = widen(text.text);
        double x = text.x;
        const double width = textWidth(s);
        // For x = 100 and a width of 30, a centred text starts at 85 and a right-aligned one at
        // 70; any other alignment starts at 100.
        if (text.align == ChartAlign::Centre)
            x -= width / 2;
        else if (text.align == ChartAlign::Right)
            x -= width;
        G::SolidBrush brush(colour(text.colour));
        // DrawString places a text by its top, so the ascent is taken off the baseline: a baseline
        // at 50 with an ascent of 11 puts the top at 39.
        m_graphics.DrawString(s.c_str(), static_cast<INT>(s.size()), m_font.get(),
                              G::PointF(f(x), f(text.y - ascent())), &m_format, &brush);
    }

private:
    const G::FontFamily& family() const { return m_familyFallback ? *m_familyFallback : m_family; }
    // Makes font the current one for the measuring or drawing that follows. The measuring and
    // drawing methods are const, so what it sets is mutable. UnitPixel ties the size to the
    // chart's logical pixels, which the surface's transform then scales with everything else.
    void setFont(const ChartFont& font) const {
        m_pixels = static_cast<float>(font.pixels);
        m_style = font.bold ? G::FontStyleBold : G::FontStyleRegular;
        m_font = std::make_unique<G::Font>(&family(), m_pixels, m_style, G::UnitPixel);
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

    // Borrowed, so the surface must outlive the painter.
    G::Graphics& m_graphics;
    G::FontFamily m_family;
    std::unique_ptr<G::FontFamily> m_familyFallback;
    G::StringFormat m_format{G::StringFormat::GenericTypographic()};
    // The font of the text drawn or measured last.
    mutable std::unique_ptr<G::Font> m_font;
    mutable float m_pixels = 12;
    mutable INT m_style = G::FontStyleRegular;
};

// The chart in the graphics' coordinates, which must be its logical pixels.
void paintChart(G::Graphics& graphics, const ProfileChartModel& chart) {
    const ChartPainter painter(graphics);
    // Primitives are drawn in the order given, so a later one covers an earlier one where they
    // overlap.
    for (const ChartPrimitive& primitive : profileChartPrimitives(chart, painter))
        std::visit(painter, primitive);
}

constexpr int ChartWidth = static_cast<int>(ChartLayout::Width);
constexpr int ChartHeight = static_cast<int>(ChartLayout::Height);
constexpr int ButtonTopInWindow = ChartHeight + Gap;
constexpr int ClientHeight = ButtonTopInWindow + ButtonHeight + Gap;

} // namespace

Result<void> saveProfileChartPng(const ProfileChartModel& chart, const std::wstring& path) {
    // One bitmap pixel for each logical pixel, so the file's size does not depend on the window's
    // dpi. A new ARGB bitmap is transparent, and stays so wherever no primitive paints.
    G::Bitmap bitmap(ChartWidth, ChartHeight, PixelFormat32bppARGB);
    {
        // The inner block ends the Graphics before Save, so that drawing is complete and nothing
        // else holds the bitmap.
        G::Graphics graphics(&bitmap);
        paintChart(graphics, chart);
    }
    if (bitmap.Save(path.c_str(), &PngEncoder, nullptr) != G::Ok)
        return Failure{NotDrawnText, FailureMeaning::OperationFailed};
    return {};
}

ProfileChartWindow::ProfileChartWindow() : m_saveDialog(widen(FirstImageName), L"*.png", L"png") {
    G::GdiplusStartupInput input;
    G::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

ProfileChartWindow::~ProfileChartWindow() {
    // The window goes before GDI+ is shut down, because painting it needs GDI+.
    if (m_window)
        DestroyWindow(m_window);
    G::GdiplusShutdown(m_gdiplusToken);
}

void ProfileChartWindow::create(HINSTANCE instance, HWND owner, HICON icon, HICON smallIcon) {
    registerWindowClass(instance, ClassName,
                        ownerWindowProc<ProfileChartWindow, &ProfileChartWindow::m_window,
                                        &ProfileChartWindow::handleMessage>,
                        icon, smallIcon);
    // Created hidden and at a provisional size, since the real size depends on the window's dpi,
    // which is asked for below once the window exists. WS_CLIPCHILDREN keeps the painting off the
    // buttons.
    m_window =
        CreateWindowExW(0, ClassName, widen(std::string(CaptionPrefix) + ApplicationTitle).c_str(),
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                        CW_USEDEFAULT, 100, 100, owner, nullptr, instance, this);
    // The chart in words, for screen readers: a text of the window's own,
    // first in z-order, with no room on screen (the drawing shows it).
    m_text = createControl(m_window, L"Static", "", SS_LEFT | SS_NOPREFIX, IdChartText);
    const int font = m_layout.addFont(SansSerifFace, ButtonFontPixels, true);
    // The buttons are placed from the right edge: with a chart 600 wide, both gaps 10 and buttons
    // 100 wide, Close would start at 490 and Save Image at 380.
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
    // Sized before it is centred, as the centred position depends on the size.
    setClientSize(m_window, ChartWidth, ClientHeight, dpi);
    centreOnScreen(m_window);
}

void ProfileChartWindow::showChart(const ProfileChartModel& chart) {
    m_chart = chart;
    setWindowText(m_text, profileChartText(chart));
    // This only queues a repaint; paint draws the chart when WM_PAINT arrives. FALSE leaves the
    // background unerased, which avoids a flash.
    InvalidateRect(m_window, nullptr, FALSE);
}

void ProfileChartWindow::show() {
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetFocus(m_saveImage);
}

void ProfileChartWindow::showBeside() {
    // Unlike show, this leaves the activation and the focus where they are.
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
}

void ProfileChartWindow::hide() {
    ShowWindow(m_window, SW_HIDE);
}

bool ProfileChartWindow::isVisible() const {
    return m_window && IsWindowVisible(m_window);
}

bool ProfileChartWindow::handleKeyboard(const MSG& message) {
    // With no control focused the window itself gets the key, as a system
    // key.
    const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    // Escape hides the chart only when the key was meant for this window or a control inside it;
    // other messages go on to m_keyboard. True tells the caller that the key has been used.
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
        // Lets paintChart keep to logical pixels: at 144 dpi the factor is 1.5. Dividing by 96.0
        // matters, as whole-number division would give 1 there.
        graphics.ScaleTransform(f(dpi / 96.0), f(dpi / 96.0));
        paintChart(graphics, m_chart);
    }
    G::Graphics screen(dc);
    // The explicit size copies the buffer pixel for pixel; without it GDI+ would scale by the
    // resolutions of bitmap and screen.
    screen.DrawImage(&buffer, 0, 0, width, height);
}

void ProfileChartWindow::saveImage() {
    const bool chosen = m_saveDialog.execute(m_window);
    // Some window managers hand the activation to the results window, the
    // chart's owner, when the dialog closes; it stays with the chart.
    SetForegroundWindow(m_window);
    SetFocus(m_saveImage);
    // Checked after the focus is restored, so that a cancelled dialog returns to the chart too.
    if (!chosen)
        return;
    // The chart is drawn afresh from the model, not copied from the screen.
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
        // BeginPaint also marks the window as painted; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(m_window, &paintInfo);
        paint(dc);
        EndPaint(m_window, &paintInfo);
        return 0;
    }
    // The default handling would destroy the window; hiding it keeps its controls and chart for
    // the next show.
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
        // The layout takes the new dpi first, because paint reads its scale from there. The client
        // size is set after the move, so it has the last word over the suggested rectangle.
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
