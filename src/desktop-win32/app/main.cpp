// Start-up: the regional settings, the worksheet (the main window) and the
// hidden results window, then the message loop.
#include "core/common/RegionalSettings.h"
#include "desktop-win32/TemplateForm/TemplateForm.h"
#include "desktop-win32/TemplateResults/TemplateResults.h"
#include "desktop-win32/platform/WinRegionalSettings.h"
#include "desktop-win32/platform/Window.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

using namespace korvessa;

namespace {

constexpr int IconResource = 1;

HICON programIcon(HINSTANCE instance, int metricX, int metricY) {
    // Asking for the system's own icon size lets Windows pick the best matching image in the
    // resource instead of stretching a fixed one.
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IconResource), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                         LR_DEFAULTCOLOR));
}

// COM on the program's one thread for as long as its windows live: the
// controls' accessible objects, which a screen reader reaches from its own
// process, go through it.
struct ComApartment {
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const ComApartment com;
    WinRegionalSettings desktopSettings;
    Installed<RegionalSettings> useDesktopSettings(desktopSettings);

    const HICON icon = programIcon(instance, SM_CXICON, SM_CYICON);
    const HICON smallIcon = programIcon(instance, SM_CXSMICON, SM_CYSMICON);

    // The worksheet is the main window; the results window is created hidden.
    TfrmTemplate frmTemplate(worksheetDataFolder());
    frmTemplate.create(instance, icon, smallIcon);
    TfrmTemplateResults frmTemplateResults;
    frmTemplateResults.create(instance, icon, smallIcon);
    frmTemplate.setResultsWindow(&frmTemplateResults);
    frmTemplateResults.onReturn = [&frmTemplate] { frmTemplate.show(); };

    frmTemplate.centreOnScreen();
    frmTemplate.show();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (frmTemplate.handleKeyboard(message) || frmTemplateResults.handleKeyboard(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
