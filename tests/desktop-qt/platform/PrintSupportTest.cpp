// The printing module as the program loads it: printing and SVG images
// through the module file built beside the program, and what happens when
// there is no module to load.
#include "desktop-qt/platform/PrintSupport.h"
#include "desktop-qt/platform/Dialogs.h"
#include "desktop-qt/platform/ImageFile.h"
#include "desktop-qt/platform/Printing.h"
#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"
#include "support/ResultsTestSupport.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace korvessa;

namespace {

// One page with one line of text; its margins as set, and whether it was
// laid out before it was drawn.
class OneLine final : public PrintedPages {
public:
    void layOut(QPagedPaintDevice& device) override {
        device.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        m_laidOut = true;
    }
    bool draw(QPagedPaintDevice&, int, QPainter& painter) override {
        m_drawnAfterLayOut = m_laidOut;
        painter.drawText(QPointF(0, 100), QStringLiteral("printed through the module"));
        return true;
    }

    bool m_laidOut = false;
    bool m_drawnAfterLayOut = false;
};

} // namespace

class PrintSupportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static PrintSupport* builtModule() {
        QString error;
        PrintSupport* support =
            loadPrintSupportModule({QStringLiteral(KORVESSA_PRINT_SUPPORT_MODULE_DIR)}, error);
        if (!support)
            qWarning("%s", qPrintable(error));
        return support;
    }

private slots:
    void moduleDrawsSvgImages() {
        PrintSupport* module = builtModule();
        QVERIFY(module);
        ImageDocument document;
        document.size = QSize(40, 30);
        document.title = QStringLiteral("A title");
        document.paint = [](QPaintDevice& device) {
            QPainter painter(&device);
            painter.fillRect(QRect(5, 5, 10, 10), Qt::red);
            return true;
        };
        const QByteArray svg = module->svgImage(document);
        QVERIFY2(svg.startsWith("<?xml") && svg.contains("<svg"), svg.left(200).constData());
        QVERIFY(svg.contains("<title>A title</title>"));
        document.paint = [](QPaintDevice&) { return false; };
        QVERIFY(module->svgImage(document).isEmpty());
    }

    void modulePrintsOnTheDestination() {
        PrintSupport* module = builtModule();
        QVERIFY(module);
        const QString pdf = m_dir.filePath("module.pdf");
        PrintToPdfFile destination(pdf);
        OneLine pages;
        QCOMPARE(module->print(destination, pages), PrintOutcome::Printed);
        QVERIFY(pages.m_drawnAfterLayOut);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        if (havePdfTools())
            QVERIFY(pdfText(pdf).contains("printed through the module"));
    }

    // No print queue is reachable from the tests (see GuiTestMain).
    void moduleFindsNoDefaultPrinter() {
        PrintSupport* module = builtModule();
        QVERIFY(module);
        OneLine pages;
        QCOMPARE(module->print(PrintDestination::fallback(), pages), PrintOutcome::NoPrinter);
    }

    void noModuleInTheFolders() {
        QString error;
        QVERIFY(!loadPrintSupportModule({m_dir.path()}, error));
        QVERIFY2(error.contains("korvessa-print-support"), qPrintable(error));
    }

    // Without its module beside it (as this test program is), the program
    // reports that printing is not available and goes on; SVG images come
    // out empty, which Save Image reports.
    void withoutTheModulePrintingReportsAnError() {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Printing and SVG images are not available: .*"));
        Installed<PrintSupport> loadedOnFirstUse(PrintSupport::fallback());
        FakeDialogs fake;
        QVERIFY(!printPlainText(QStringLiteral("text"), QFont()));
        QCOMPARE(fake.texts(FakeDialogs::Kind::Error),
                 std::vector<std::string>({"Printing is not available: the program's printing "
                                           "module could not be loaded."}));
        ImageDocument document;
        document.size = QSize(10, 10);
        document.paint = [](QPaintDevice&) { return true; };
        QVERIFY(encodeImage(document, ImageFormat::Svg).isEmpty());
        QVERIFY(!encodeImage(document, ImageFormat::Png).isEmpty());
    }
};

KORVESSA_GUI_TEST_MAIN(PrintSupportTest)
#include "PrintSupportTest.moc"
