// The profile chart window: the chart of the case computed last, drawn with
// GDI+ from the core's chart model, with Save Image (PNG) and Close.
#pragma once

#include "core/chart/ProfileChartModel.h"
#include "desktop-win32/platform/ControlLayout.h"
#include "desktop-win32/platform/Dpi.h"
#include "desktop-win32/platform/KeyboardNavigation.h"
#include "desktop-win32/platform/OptionGroup.h"
#include "desktop-win32/platform/SaveDialog.h"
#include "desktop-win32/platform/Window.h"

#include <windows.h>

#include <string>

class ProfileChartWindow {
public:
    ProfileChartWindow();
    ProfileChartWindow(const ProfileChartWindow&) = delete;
    ProfileChartWindow& operator=(const ProfileChartWindow&) = delete;
    ~ProfileChartWindow();

    // Creates the window, hidden, owned by owner.
    void create(HINSTANCE instance, HWND owner, HICON icon, HICON smallIcon);
    void showChart(const korvessa::ProfileChartModel& chart);
    void show();
    // Shows the window again without taking the activation from its owner.
    void showBeside();
    void hide();
    bool isVisible() const;
    bool handleKeyboard(const MSG& message);

    enum : int { IdSaveImage = 301, IdClose, IdChartText };

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc);
    void saveImage();

    HWND m_window = nullptr;
    HWND m_text = nullptr;
    HWND m_saveImage = nullptr;
    HWND m_close = nullptr;
    HWND m_lastFocus = nullptr;
    ControlLayout m_layout;
    KeyboardNavigation m_keyboard;
    SaveDialog m_saveDialog;
    korvessa::ProfileChartModel m_chart;
    ULONG_PTR m_gdiplusToken = 0;
};

// Draws chart on a bitmap of its logical size and writes it as a PNG file;
// the failure's message when that fails.
korvessa::Result<void> saveProfileChartPng(const korvessa::ProfileChartModel& chart,
                                           const std::wstring& path);
