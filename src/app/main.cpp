// Start-up: the module strings, the application object, the worksheet (the
// main window) and the hidden results window, then the event loop.
#include "Metrics_Papers/Dialogs.h"
#include "Metrics_Papers/ModuleStrings.h"
#include "Metrics_Papers/RegionalSettings.h"
#include "TemplateForm/TemplateForm.h"
#include "TemplateResults/TemplateResults.h"
#include "platform/QtDialogs.h"
#include "platform/QtRegionalSettings.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    SetModuleStrings();
    QApplication application(argc, argv);
    QtDialogs qtDialogs;
    Installed<Dialogs> useQtDialogs(qtDialogs);
    QtRegionalSettings desktopSettings;
    Installed<RegionalSettings> useDesktopSettings(desktopSettings);

    frmTemplate = new TfrmTemplate(WorksheetDataFolder());
    frmTemplateResults = new TfrmTemplateResults;
    frmTemplateResults->setWorksheet(frmTemplate);
    frmTemplateResults->hide();

    frmTemplate->centreOnScreen();
    frmTemplate->show();
    const int exitCode = QApplication::exec();

    delete frmTemplateResults;
    delete frmTemplate;
    return exitCode;
}
