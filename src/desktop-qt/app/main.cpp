// Start-up: the application object and its identity, the worksheet (the
// main window), then the event loop. The results window is made when the
// first Compute shows it: start-up makes only what the first paint shows.
// Fontconfig is set up meanwhile on a thread of its own.
#include "core/common/ProgramIdentity.h"
#include "core/common/ProgramVersion.h"
#include "core/worksheet/WorksheetSession.h"
#include "desktop-qt/TemplateForm/TemplateForm.h"
#include "desktop-qt/TemplateResults/TemplateResults.h"
#include "desktop-qt/app/ProgramIcon.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/FontconfigSetUp.h"
#include "desktop-qt/platform/QtDialogs.h"
#include "desktop-qt/platform/QtRegionalSettings.h"

#include <QApplication>
#include <QtPlugin>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace korvessa;

// Qt's pictures (group boxes, menu bars) are PNG images: read without
// loading the image-format plugins (see platform/PngReader.cpp).
Q_IMPORT_PLUGIN(PngReaderPlugin)

namespace {

// The name, not the executable's, gives the user's data folder
// (~/.local/share/korvessa) whatever a copy of the program is called; the
// id ties the windows to the installed desktop entry.
void setIdentity() {
    QApplication::setApplicationName(QLatin1String(ApplicationName));
    QApplication::setApplicationVersion(QLatin1String(ApplicationVersion));
    QGuiApplication::setDesktopFileName(QLatin1String(ApplicationId));
    QApplication::setWindowIcon(programIcon());
}

// korvessa --version: the version and the commit, without a display.
bool asksForVersion(int argc, char* argv[]) {
    return argc == 2 && std::strcmp(argv[1], "--version") == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (asksForVersion(argc, argv))
        return std::puts(versionText(ApplicationName).c_str()) < 0 ? 1 : 0;
    FontconfigSetUp fontconfigSetUp;
    QApplication application(argc, argv);
    setIdentity();
    QtDialogs qtDialogs;
    Installed<Dialogs> useQtDialogs(qtDialogs);
    // The desktop's decimal separator, asked once, writes the session's
    // messages and reports.
    WorksheetSession session(QtRegionalSettings().decimalSeparator());

    // The worksheet, the first to use a font, is the main window. The
    // results window, once made, is handed the worksheet, for the switch
    // back to it; it closes first.
    fontconfigSetUp.finish();
    TfrmTemplate frmTemplate(worksheetDataFolder(), session);
    std::unique_ptr<TfrmTemplateResults> frmTemplateResults;
    frmTemplate.setResultsWindow([&]() -> TfrmTemplateResults& {
        if (!frmTemplateResults) {
            frmTemplateResults = std::make_unique<TfrmTemplateResults>(session);
            frmTemplateResults->setWorksheet(&frmTemplate);
        }
        return *frmTemplateResults;
    });

    frmTemplate.centreOnScreen();
    frmTemplate.show();
    return QApplication::exec();
}
