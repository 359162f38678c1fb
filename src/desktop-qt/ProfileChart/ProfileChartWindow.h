// The profile chart window: the chart of the case computed last, and a
// button that saves it as a PNG, SVG or PDF image.
#pragma once

#include "core/chart/ProfileChartModel.h"
#include "desktop-qt/platform/FileDialogs.h"
#include "desktop-qt/platform/ImageFile.h"

#include <QDialog>
#include <QWidget>

class QPushButton;

// The chart itself, drawn at its logical size.
class ProfileChartView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileChartView(QWidget* parent = nullptr);
    void setChart(const korvessa::ProfileChartModel& chart);
    const korvessa::ProfileChartModel& chart() const { return m_chart; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    korvessa::ProfileChartModel m_chart;
};

class ProfileChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProfileChartWindow(QWidget* parent = nullptr);

    // Shows chart in place of the one shown so far.
    void showChart(const korvessa::ProfileChartModel& chart);

public slots:
    // Asks for a file and writes the chart to it in the format of its
    // extension or of the picked filter.
    void saveImage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProfileChartView* m_view = nullptr;
    QPushButton* m_saveImage = nullptr;
    QPushButton* m_close = nullptr;
    SaveFileDialog m_saveDialog;
};

// The bytes of chart as an image file in format; empty when it could not be
// drawn.
QByteArray profileChartImage(const korvessa::ProfileChartModel& chart, ImageFormat format);
