// The wording of file error reports: a capital letter first, one full stop
// last, whatever the system's description looks like.

#include "desktop-qt/platform/FileErrors.h"
#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"

#include <QTest>

// Checks fileErrorText against a table of raw descriptions and expected texts, then checks that
// reportFileError shows the same wording as an error. Qt Test runs wording once for each row of
// wording_data, pairing the two by the _data suffix. The column names and types declared there
// must match what QFETCH reads.
class FileErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void wording_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        QTest::newRow("Qt's lower-case message") << "file to open is a directory"
                                                 << "File to open is a directory.";
        QTest::newRow("the system's message") << "No such file or directory"
                                              << "No such file or directory.";
        QTest::newRow("ends with a full stop") << "Disk full."
                                               << "Disk full.";
        QTest::newRow("ends with several") << "denied..."
                                           << "Denied.";
        // Trimming has to come first: a leading blank would hide the letter to capitalise, and the
        // stop would land after the newline.
        QTest::newRow("blanks around") << "  permission denied \n"
                                       << "Permission denied.";
        // A quote has no capital form, so only the stop is added and the x stays small.
        QTest::newRow("not a letter first") << "'x' cannot be written"
                                            << "'x' cannot be written.";
        // The é is two bytes in UTF-8, so capitalising must work on characters, not bytes.
        QTest::newRow("beyond ASCII")
            << QString::fromUtf8("émis trop tôt") << QString::fromUtf8("Émis trop tôt.");
        QTest::newRow("no description") << ""
                                        << "Unknown error.";
    }

    void wording() {
        QFETCH(QString, description);
        QFETCH(QString, text);
        QCOMPARE(fileErrorText(description), text);
    }

    void reportShowsTheErrorReport() {
        FakeDialogs fake;
        reportFileError("file to open is a directory");
        QCOMPARE(fake.texts(FakeDialogs::Kind::Error),
                 std::vector<std::string>({"File to open is a directory."}));
        // Rules out a second recorded event beside the expected error.
        QCOMPARE(fake.m_events.size(), std::size_t(1));
    }
};

KORVESSA_GUI_TEST_MAIN(FileErrorsTest)
#include "FileErrorsTest.moc"
