// A GUI test that forgets to fake the message boxes, the save dialog or the
// printer stops at once with a message that names what it forgot, instead of
// waiting for a box nobody closes. Each function is run on its own (CTest
// names it) and is expected to stop the process with that message.
#include "support/GuiTestMain.h"
#include "support/WorksheetFixture.h"

#include "desktop-qt/TemplateResults/TemplateResults.h"

#include <QPlainTextEdit>
#include <QTest>

class GuiTestMainTest : public QObject {
    Q_OBJECT

private slots:
    // An empty score: Compute's warning box.
    void computeWithoutFakeDialogs() {
        TfrmTemplate worksheet(m_folder.path(), m_session);
        TfrmTemplateResults results(m_session);
        worksheet.setResultsWindow([&]() -> TfrmTemplateResults& { return results; });
        QTest::mouseClick(worksheet.cmdCompute, Qt::LeftButton);
        QFAIL("Compute showed no warning for an empty score");
    }

    void saveOutputWithoutFakeSaveDialog() {
        TfrmTemplateResults results(m_session);
        results.memoResults->setPlainText(QStringLiteral("text"));
        QTest::mouseClick(results.cmdSaveOutput, Qt::LeftButton);
        QFAIL("Save Output asked for no file");
    }

    void printWithoutFakePrinter() {
        TfrmTemplateResults results(m_session);
        results.memoResults->setPlainText(QStringLiteral("text"));
        results.mnuPrint->trigger();
        QFAIL("Print All printed nothing");
    }

private:
    QTemporaryDir m_folder;
    korvessa::WorksheetSession m_session{'.'};
};

KORVESSA_GUI_TEST_MAIN(GuiTestMainTest)
#include "GuiTestMainTest.moc"
