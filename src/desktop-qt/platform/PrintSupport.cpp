#include "desktop-qt/platform/PrintSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>
#include <QtGlobal>

namespace {

// Set by the build: the module's file name without its suffix, and where an
// installed copy keeps it, relative to the folder of the installed program.
constexpr const char* ModuleName = KORVESSA_PRINT_SUPPORT_MODULE;
constexpr const char* InstalledModuleFolder = KORVESSA_MODULE_DIR_FROM_BINDIR;

// The folders the module is looked for in: the program's own (a build
// folder, or a copy of the program with the module beside it), then the
// library folder of an installed copy.
QStringList moduleFolders() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.path(),
            QDir::cleanPath(programFolder.filePath(QString::fromUtf8(InstalledModuleFolder)))};
}

// The module's PrintSupport, loaded on first use. When it cannot be loaded
// every job reports Unavailable (and the reason goes to the program's
// warnings once); the program itself goes on.
class LoadedPrintSupport final : public PrintSupport {
public:
    PrintOutcome print(PrintDestination& destination, PrintedPages& pages) override {
        PrintSupport* support = loaded();
        return support ? support->print(destination, pages) : PrintOutcome::Unavailable;
    }

    bool aimAtDefaultPrinter(QPrinter& printer) override {
        PrintSupport* support = loaded();
        return support && support->aimAtDefaultPrinter(printer);
    }

    QByteArray svgImage(const ImageDocument& document) override {
        PrintSupport* support = loaded();
        return support ? support->svgImage(document) : QByteArray();
    }

private:
    PrintSupport* loaded() {
        if (!m_tried) {
            m_tried = true;
            m_support = load();
        }
        return m_support;
    }

    static PrintSupport* load() {
        QString error;
        PrintSupport* support = loadPrintSupportModule(moduleFolders(), error);
        if (!support)
            qWarning("Printing and SVG images are not available: %s", qPrintable(error));
        return support;
    }

    bool m_tried = false;
    PrintSupport* m_support = nullptr;
};

} // namespace

PrintSupport* loadPrintSupportModule(const QStringList& folders, QString& error) {
    QStringList reasons;
    for (const QString& folder : folders) {
        // A module loaded stays loaded to the end of the program.
        QLibrary library(QDir(folder).filePath(QString::fromUtf8(ModuleName)));
        using EntryPoint = PrintSupport* (*)();
        if (library.load()) {
            if (const auto entry =
                    reinterpret_cast<EntryPoint>(library.resolve(PrintSupportEntryPoint)))
                if (PrintSupport* support = entry())
                    return support;
            reasons << library.errorString();
            library.unload();
        } else {
            reasons << library.errorString();
        }
    }
    error = reasons.join(QStringLiteral("; "));
    return nullptr;
}

PrintSupport& PrintSupport::fallback() {
    static LoadedPrintSupport loadedSupport;
    return loadedSupport;
}
