// Start-up: the module strings, the application object and its identity,
// the worksheet (the main window) and the hidden results window, then the
// event loop.
#include "Metrics_Papers/Dialogs.h"
#include "Metrics_Papers/ModuleStrings.h"
#include "Metrics_Papers/RegionalSettings.h"
#include "ProgramIdentity.h"
#include "TemplateForm/TemplateForm.h"
#include "TemplateResults/TemplateResults.h"
#include "platform/PngIcon.h"
#include "platform/QtDialogs.h"
#include "platform/QtRegionalSettings.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QtPlugin>

// Qt's pictures (group boxes, menu bars) and the icon are PNG images: read
// without loading the image-format plugins (see platform/PngReader.cpp).
Q_IMPORT_PLUGIN(PngReaderPlugin)

namespace {

// The icon's renderings, compiled in as resources, for the title bars and
// the task switcher; none in a build made without them (no rsvg-convert).
QIcon programIcon() {
    QList<PngRendering> renderings;
    for (const int size : {16, 32, 48, 128, 256}) {
        const QString path =
            QStringLiteral(":/icons/%1/%2.png").arg(size).arg(QLatin1String(ApplicationId));
        if (QFile::exists(path))
            renderings.append({size, path});
    }
    return pngRenderingsIcon(renderings);
}

// The name, not the executable's, gives the user's data folder
// (~/.local/share/korvessa) whatever a copy of the program is called; the
// id ties the windows to the installed desktop entry.
void setIdentity() {
    QApplication::setApplicationName(QLatin1String(ApplicationName));
    QApplication::setApplicationVersion(QLatin1String(ApplicationVersion));
    QGuiApplication::setDesktopFileName(QLatin1String(ApplicationId));
    QApplication::setWindowIcon(programIcon());
}

} // namespace

int main(int argc, char* argv[]) {
    SetModuleStrings();
    QApplication application(argc, argv);
    setIdentity();
    QtDialogs qtDialogs;
    Installed<Dialogs> useQtDialogs(qtDialogs);
    QtRegionalSettings desktopSettings;
    Installed<RegionalSettings> useDesktopSettings(desktopSettings);

    frmTemplate = new TfrmTemplate(worksheetDataFolder());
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
