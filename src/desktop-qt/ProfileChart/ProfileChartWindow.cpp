/*
 * Shows the chart in a dialog of fixed size, with the buttons in a row beneath it, and writes it
 * out as an image. showChart gives the model to the view, which keeps its own copy; saveImage
 * reads the model back from the view, so the file holds the chart on screen. The window and the
 * image both end in paintProfileChart, the image by way of a callback in an ImageDocument.
 */
#include "desktop-qt/ProfileChart/ProfileChartWindow.h"

#include "core/chart/ProfileChartText.h"
#include "core/common/ModuleStrings.h"
#include "core/layout/ChartWindowLayout.h"
#include "desktop-qt/ProfileChart/ProfileChartPainter.h"
#include "desktop-qt/platform/AccessibleRole.h"
#include "desktop-qt/platform/Controls.h"
#include "desktop-qt/platform/DocumentInfo.h"
#include "desktop-qt/platform/Fonts.h"
#include "desktop-qt/platform/SafeFile.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

using namespace korvessa;

namespace {

using namespace ChartWindowLayout;

} // namespace

ProfileChartView::ProfileChartView(QWidget* parent) : QWidget(parent) {
    // A picture to assistive tools, named as its image file is titled.
    setAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName(QString::fromLatin1(ImageTitle));
    // paintEvent paints without scaling, so the widget has to be exactly the chart's logical size.
    setFixedSize(profileChartSize());
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the widget before a paint event, so the painting has to cover all of it
    // or old pixels stay visible.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProfileChartView::setChart(const ProfileChartModel& chart) {
    m_chart = chart;
    // Only schedules the repaint; paintEvent runs later and reads m_chart then.
    update();
}

void ProfileChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintProfileChart(painter, m_chart);
}

ProfileChartWindow::ProfileChartWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(CaptionPrefix) + QString::fromLatin1(ApplicationTitle));
    setFont(sansSerifFont(WindowFontPixels));
    m_view = new ProfileChartView(this);
    m_view->move(0, 0);
    const QSize chartSize = profileChartSize();
    const int buttonTop = chartSize.height() + Gap;
    // The buttons are placed from the right edge inwards. With a chart 600 wide, a Gap of 10, a
    // ButtonWidth of 100 and a ButtonGap of 5, Close would start at 490 and Save at 385.
    const int closeLeft = chartSize.width() - Gap - ButtonWidth;
    const int saveLeft = closeLeft - ButtonGap - ButtonWidth;
    m_saveImage = createButton(this, {saveLeft, buttonTop, ButtonWidth, ButtonHeight},
                               SaveImageCaption, ButtonFontPixels);
    m_close = createButton(this, {closeLeft, buttonTop, ButtonWidth, ButtonHeight}, CloseCaption,
                           ButtonFontPixels);
    QWidget::setTabOrder(m_saveImage, m_close);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_saveImage->setObjectName(QStringLiteral("saveImageButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    setFixedSize(chartSize.width(), buttonTop + ButtonHeight + Gap);

    // Set once here, not at each save: the dialog settings live as long as the window, and
    // saveImage reads the name and the filter back from them.
    m_saveDialog.fileName = QString::fromLatin1(FirstImageName);
    m_saveDialog.filter = imageFilters().join(QStringLiteral(";;"));
    m_saveDialog.addExtension = true;

    connect(m_saveImage, &QPushButton::clicked, this, &ProfileChartWindow::saveImage);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// The chart in words, for screen readers: the window's description, which
// they read as the window opens (the focus is on Save Image...), and the
// picture's, where review mode finds it.
void ProfileChartWindow::showChart(const ProfileChartModel& chart) {
    m_view->setChart(chart);
    const QString text = QString::fromStdString(profileChartText(chart));
    setAccessibleDescription(text);
    m_view->setAccessibleDescription(text);
}

void ProfileChartWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done at each showing, so a reopened window does not start on the button used last.
    m_saveImage->setFocus();
}

QByteArray profileChartImage(const ProfileChartModel& chart, ImageFormat format) {
    ImageDocument document;
    document.size = profileChartSize();
    document.title = QString::fromLatin1(ImageTitle);
    document.creator = documentCreator();
    // The callback borrows chart, which the caller keeps alive until this function returns.
    document.paint = [&chart](QPaintDevice& device) { return renderProfileChart(device, chart); };
    return encodeImage(document, format);
}

void ProfileChartWindow::saveImage() {
    if (!m_saveDialog.execute(this))
        return;
    // Worked out only after the dialog has closed, since it depends on the name and filter the
    // user settled on. A cancelled dialog has already returned above, with nothing drawn or
    // written.
    const ImageFormat format = imageFormatFor(m_saveDialog.fileName, m_saveDialog.selectedFilter);
    saveDocument(m_saveDialog.fileName, profileChartImage(m_view->chart(), format), NotDrawnText);
}
