// The saved worksheet file: what a start restores from it (or which error it
// reports), the exact bytes a save writes, where the file lies, and the
// focus rule that depends on what was restored.
#include "support/GuiTestMain.h"
#include "support/WorksheetFixture.h"

#include "support/OrdinaryUserFiles.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace korvessa;

// Takes the saved worksheet file through its whole life in the fixture's temporary folder:
// restored when a window is created, written by saveInputs, and placed by the folder rule. Content
// must be written before create() or createShown(), because the window reads the file as it is
// created; a test that wants a clean start creates the window first. Saving goes through the same
// session and file classes without pressing the Compute button. Failures are read back from the
// recorded dialogs, and the focus tests depend on whether txtInput1 holds text after the restore.
class SavedWorksheetFileTest : public QObject {
    Q_OBJECT
private slots:
    void restore_data();
    void restore();
    void fileThatCannotBeReadIsReportedAndStartGoesOn();
    void fileThatIsNoSavedWorksheetIsNotRead_data();
    void fileThatIsNoSavedWorksheetIsNotRead();
    void saveWritesEachTextAndABlank();
    void saveWritesTextsRawAndReplacesALongerFile();
    void savedScoresComeBackAtTheNextStart();
    void saveThatFailsIsReported();
    void saveNeverWritesThroughALink();
    void fileLiesBesideTheExecutable();
    void folderRule_data();
    void folderRule();
    void focusWithoutSavedFileGoesToFirstScore();
    void focusWithSavedFileGoesToLastScore();
    void focusAfterReturningToTheWorksheet();
};

// A score missing at the end of the file becomes "0", while a word that is no number ends the
// restore with an error and leaves its own input and the later ones empty.
void SavedWorksheetFileTest::restore_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("shown"); // txtInput1 to txtInput4
    QTest::addColumn<QString>("error");     // the error report, if any
    const QString none;
    const QString invalid = QStringLiteral("Invalid numeric input.");
    QTest::newRow("as saved") << QByteArray("100 95 110 87     ")
                              << QStringList{"100", "95", "110", "87"} << none;
    // An empty file gives four zeros. That differs from having no file, which leaves the inputs
    // empty.
    QTest::newRow("empty file") << QByteArray() << QStringList{"0", "0", "0", "0"} << none;
    QTest::newRow("two numbers") << QByteArray("100 95") << QStringList{"100", "95", "0", "0"}
                                 << none;
    QTest::newRow("tabs and line ends") << QByteArray("\t100\r\n95\n\n110\t87\r\n")
                                        << QStringList{"100", "95", "110", "87"} << none;
    // Blanks, tabs and line ends separate numbers, commas do not. The first number already fails,
    // so no input is filled.
    QTest::newRow("commas") << QByteArray("100,95,110,87") << QStringList{"", "", "", ""}
                            << invalid;
    QTest::newRow("word after the first")
        << QByteArray("100 abc 90 80") << QStringList{"100", "", "", ""} << invalid;
    // The number is shown, not the saved text: "+100" loses its sign, "1e2" is written out and
    // "99.50" loses its last zero.
    QTest::newRow("plus sign and exponent")
        << QByteArray("+100 1e2 -7 99.50") << QStringList{"100", "100", "-7", "99.5"} << none;
    // Numbers appear with six significant digits: 123.4567 becomes 123.457, and 1234567 becomes
    // 1.23457E6. At the small end 0.0001 is still written plainly, while 0.00001 takes an
    // exponent.
    QTest::newRow("tiny and huge") << QByteArray("0.00001 1234567 123.4567 0.0001")
                                   << QStringList{"1E-5", "1.23457E6", "123.457", "0.0001"} << none;
    QTest::newRow("typed with a point")
        << QByteArray("100. 099.50 110 87 ") << QStringList{"100", "99.5", "110", "87"} << none;
    // "1 00" is read as two numbers, 1 and 0. The later scores move one input to the right, and 87
    // is left over.
    QTest::newRow("blank inside a score")
        << QByteArray("1 00 95 110 87     ") << QStringList{"1", "0", "95", "110"} << none;
    // Reading stops after four numbers, so "abc" is not reached and brings no error.
    QTest::newRow("more than four numbers")
        << QByteArray("100 95 110 87 66 abc") << QStringList{"100", "95", "110", "87"} << none;
    // The character \x1a ends the content like a real end of file. The scores after it count as
    // missing and become "0".
    QTest::newRow("end-of-file mark")
        << QByteArray("100 \x1a 95 110 87") << QStringList{"100", "0", "0", "0"} << none;
}

void SavedWorksheetFileTest::restore() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, shown);
    QFETCH(QString, error);
    WorksheetFixture f;
    // Must come before createShown(), which creates the window that reads the file.
    f.writeDataFile(content);
    TfrmTemplate& w = f.createShown();
    QStringList texts;
    for (const NumericEdit* input : w.scoreInputs())
        texts << input->text();
    QCOMPARE(texts, shown);
    const std::vector<std::string> errors = f.m_dialogs.texts(FakeDialogs::Kind::Error);
    if (error.isEmpty()) {
        QVERIFY(f.m_dialogs.m_events.empty());
    } else {
        QCOMPARE(errors, std::vector<std::string>{error.toStdString()});
        // The error is the sole event, so neither a beep nor a second report comes with it.
        QCOMPARE(f.m_dialogs.m_events.size(), size_t(1));
    }
    // The creation completes whatever the file held.
    for (NumericEdit* input : w.scoreInputs())
        QVERIFY(input->isVisible());
    // These four inputs are no part of the saved scores and stay hidden and empty in every row.
    for (NumericEdit* hidden : {w.txtInput5, w.txtInput6, w.txtInput7, w.txtinput8}) {
        QVERIFY(!hidden->isVisible());
        QVERIFY(hidden->text().isEmpty());
    }
    QCOMPARE(f.readDataFile(), content); // reading never changes the file
}

void SavedWorksheetFileTest::fileThatCannotBeReadIsReportedAndStartGoesOn() {
    WorksheetFixture f;
    // A folder under the file's name cannot be read as a file, whatever rights the user has.
    QVERIFY(QDir(f.m_folder.path()).mkdir(QString::fromStdString(DataFileName)));
    TfrmTemplate& w = f.createShown();
    const std::vector<std::string> errors = f.m_dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors, std::vector<std::string>({"File to open is a directory."}));
    for (NumericEdit* input : w.scoreInputs()) {
        // Empty rather than "0": after a failed read nothing is filled in.
        QVERIFY(input->text().isEmpty());
        QVERIFY(input->isVisible());
    }
    // With txtInput1 empty the focus follows the same rule as without a file.
    QCOMPARE(focusedControl(w), QStringLiteral("txtInput1"));
}

// What lies in the file's place may be anything: a pipe, a device without
// end, a file far too long. None of it is read; the error says why and the
// window comes up.
void SavedWorksheetFileTest::fileThatIsNoSavedWorksheetIsNotRead_data() {
    // The kind "fifo" or "long" selects a setup in the test; another value is taken as the path
    // the link leads to.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    const QString notAFile = QStringLiteral("The saved worksheet file is not a plain file.");
    QTest::newRow("link to a pipe") << "fifo" << notAFile;
    QTest::newRow("link to a device without end") << "/dev/zero" << notAFile;
    QTest::newRow("a long file") << "long"
                                 << "The saved worksheet file is larger than 4096 bytes.";
}

void SavedWorksheetFileTest::fileThatIsNoSavedWorksheetIsNotRead() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    WorksheetFixture f;
    const QString place = f.m_folder.filePath(QString::fromStdString(DataFileName));
    if (kind == QLatin1String("fifo")) {
        const QString fifo = f.m_folder.filePath(QStringLiteral("fifo"));
        // Opening a pipe for reading normally waits for a writer. None exists here, so a start
        // that simply opened it would hang.
        QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, place));
    } else if (kind == QLatin1String("long")) {
        // The content is 14 + 5000 = 5014 bytes and begins with four valid scores. The empty
        // inputs below therefore prove that the size was judged before anything was restored.
        f.writeDataFile("100 95 110 87 " + QByteArray(5000, ' '));
    } else {
        // Reading /dev/zero to its end would never finish, so the file's type has to be checked
        // first.
        QVERIFY(QFile::link(kind, place));
    }
    TfrmTemplate& w = f.createShown();
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Error),
             std::vector<std::string>{error.toStdString()});
    for (NumericEdit* input : w.scoreInputs()) {
        QVERIFY(input->text().isEmpty());
        QVERIFY(input->isVisible());
    }
}

// What Compute saves: the worksheet's score texts, as the session writes
// them, into its file.
bool saveInputs(const WorksheetFixture& f, const TfrmTemplate& w) {
    // The size of ScoreTexts sets the loop's length, so scoreInputs() must offer at least as many
    // inputs, in the same order.
    ScoreTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = w.scoreInputs()[i]->text().toStdString();
    // The file object is made for the fixture's folder, so a save leaves the program's real data
    // folder alone. The result tells whether the save succeeded; a failure is also reported
    // through the dialogs.
    return SavedWorksheetFile(f.m_folder.path()).save(WorksheetSession::savedWorksheet(texts));
}

void SavedWorksheetFileTest::saveWritesEachTextAndABlank() {
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    const QStringList scores = {"100", "95", "110", "87"};
    for (int i = 0; i < 4; ++i)
        w.scoreInputs()[i]->setText(scores[i]);
    QVERIFY(saveInputs(f, w));
    const QByteArray bytes = f.readDataFile();
    // Each text is followed by one blank, which makes 4 + 3 + 4 + 3 = 14 bytes, and four more
    // blanks bring it to 18.
    QCOMPARE(bytes, QByteArray("100 95 110 87     "));
    QCOMPARE(bytes.size(), 18);
    QVERIFY(f.m_dialogs.m_events.empty());
}

void SavedWorksheetFileTest::saveWritesTextsRawAndReplacesALongerFile() {
    WorksheetFixture f;
    // Longer than what is saved below, so leftover nines would show if the old content were merely
    // overwritten from the start.
    f.writeDataFile(QByteArray(100, '9'));
    TfrmTemplate& w = f.create();
    // Creating the window has read the nines. Whatever that reported is dropped, so the last check
    // covers the save alone.
    f.m_dialogs.clear();
    const QStringList typed = {"1 00", "099.50", "100.", " 87"};
    for (int i = 0; i < 4; ++i)
        w.scoreInputs()[i]->setText(typed[i]);
    QVERIFY(saveInputs(f, w));
    // The texts go out as typed, with inner and leading blanks, zeros and a point at the end. The
    // two blanks before 87 are the separator and the typed one.
    QCOMPARE(f.readDataFile(), QByteArray("1 00 099.50 100.  87     "));
    QVERIFY(f.m_dialogs.m_events.empty());
}

void SavedWorksheetFileTest::savedScoresComeBackAtTheNextStart() {
    WorksheetFixture f;
    TfrmTemplate& first = f.create();
    const QStringList typed = {"100.", "099.50", "110", "87"};
    for (int i = 0; i < 4; ++i)
        first.scoreInputs()[i]->setText(typed[i]);
    QVERIFY(saveInputs(f, first));
    // A second window from the same fixture stands for the next start: it reads the file just
    // saved. The first window is not used after this.
    TfrmTemplate& next = f.create();
    QStringList shown;
    for (const NumericEdit* input : next.scoreInputs())
        shown << input->text();
    // The file holds "100." and "099.50" as typed; the tidier form arises when they are read back.
    QCOMPARE(shown, (QStringList{"100", "99.5", "110", "87"}));
}

void SavedWorksheetFileTest::saveThatFailsIsReported() {
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    // The file's place is taken by a folder, so the file cannot be created.
    QVERIFY(QDir(f.m_folder.path()).mkdir(QString::fromStdString(DataFileName)));
    // The window was created before the folder took the file's place, so the restore did not meet
    // it. The record is emptied so that one error must come from the save.
    f.m_dialogs.clear();
    w.txtInput1->setText(QStringLiteral("100"));
    QVERIFY(!saveInputs(f, w));
    const std::vector<std::string> errors = f.m_dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors.size(), size_t(1));
    // The words come from the system, so the test asks just for a text that ends with a full stop.
    QVERIFY2(errors[0].size() > 1 && errors[0].back() == '.', errors[0].c_str());
    QCOMPARE(f.m_dialogs.m_events.size(), size_t(1));
}

// In a folder the user may not write, a link in the file's place leads to a
// file the user may write: a save fails with the system's words and leaves
// that file as it was, rather than writing through the link.
void SavedWorksheetFileTest::saveNeverWritesThroughALink() {
    WorksheetFixture f;
    TfrmTemplate& w = f.create();
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("other.txt"));
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("keep");
    otherFile.close();
    // Everyone may write the other file and its folder, so the rights of the worksheet's own
    // folder are the one thing that can stop the save.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(elsewhere.path(), everyone));
    QVERIFY(QFile::setPermissions(other, everyone));
    QVERIFY(QFile::link(other, f.m_folder.filePath(QString::fromStdString(DataFileName))));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Taken away after the link is made, since creating the link needs write access to this
    // folder.
    QVERIFY(QFile::setPermissions(f.m_folder.path(), readOnly));
    f.m_dialogs.clear();
    for (NumericEdit* input : w.scoreInputs())
        input->setText(QStringLiteral("100"));
    // Starts as true, so the check below passes only if the save really returned false.
    bool saved = true;
    {
        // Root is not bound by permission bits, so the save runs under this guard. The block ends
        // it before the rights are changed back.
        const OrdinaryUserFiles asUser;
        saved = saveInputs(f, w);
    }
    // Comes before the checks, because a failed check leaves the test at once and the temporary
    // folder needs write access to be cleared away.
    QVERIFY(QFile::setPermissions(f.m_folder.path(), readOnly | QFileDevice::WriteOwner));
    QVERIFY(!saved);
    QCOMPARE(f.m_dialogs.texts(FakeDialogs::Kind::Error),
             std::vector<std::string>{"Permission denied."});
    // The target is unchanged, the link is still a link, and no extra file has appeared beside the
    // target.
    QCOMPARE(fileContents(other), QByteArray("keep"));
    QVERIFY(QFileInfo(f.m_folder.filePath(QString::fromStdString(DataFileName))).isSymLink());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"other.txt"});
}

void SavedWorksheetFileTest::fileLiesBesideTheExecutable() {
    // Holds for a test program in a writable folder that is not the install folder; folderRule
    // covers the other cases.
    QCOMPARE(worksheetDataFolder(), QCoreApplication::applicationDirPath());
    QCOMPARE(SavedWorksheetFile(worksheetDataFolder()).path(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/wisc4_index.txt"));
}

// The executable's folder is used if it is writable and is not the install folder itself;
// otherwise the user's data folder is. A slash at the end makes no difference, and a folder below
// the install folder does not count as it.
void SavedWorksheetFileTest::folderRule_data() {
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("folder");
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QTest::newRow("writable folder") << "/opt/korvessa/bin" << true << "/opt/korvessa/bin";
    QTest::newRow("read-only folder") << "/opt/korvessa/bin" << false << userFolder;
    QTest::newRow("install folder, read-only") << "/usr/bin" << false << userFolder;
    QTest::newRow("install folder, writable (root)") << "/usr/bin" << true << userFolder;
    QTest::newRow("install folder, trailing slash") << "/usr/bin/" << true << userFolder;
    QTest::newRow("folder below the install folder") << "/usr/bin/x" << true << "/usr/bin/x";
}

void SavedWorksheetFileTest::folderRule() {
    QFETCH(QString, executableFolder);
    QFETCH(bool, writable);
    QFETCH(QString, folder);
    // An empty location would make the comparison pass without proving anything.
    QVERIFY(!folder.isEmpty());
    // Writability and the install folder are passed in, so the rule is tested without touching
    // real system folders.
    QCOMPARE(dataFolderFor(executableFolder, writable, QStringLiteral("/usr/bin")), folder);
}

void SavedWorksheetFileTest::focusWithoutSavedFileGoesToFirstScore() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    for (const NumericEdit* input : w.scoreInputs())
        QVERIFY(input->text().isEmpty());
    QCOMPARE(focusedControl(w), QStringLiteral("txtInput1"));
    QVERIFY(f.m_dialogs.m_events.empty());
}

void SavedWorksheetFileTest::focusWithSavedFileGoesToLastScore() {
    WorksheetFixture f;
    f.writeDataFile("100 95 110 87     ");
    TfrmTemplate& w = f.createShown();
    QCOMPARE(focusedControl(w), QStringLiteral("txtInput4"));
    // The focus is given by the program, so the restored score is selected and the next typed
    // digit replaces it.
    QCOMPARE(w.txtInput4->selectedText(), QStringLiteral("87"));
    QVERIFY(w.isActiveWindow());
}

// Compute hides the worksheet behind the results window, and "Return to
// Worksheet" shows it again.
void SavedWorksheetFileTest::focusAfterReturningToTheWorksheet() {
    WorksheetFixture f;
    TfrmTemplate& w = f.createShown();
    QWidget results;
    // Hides and shows the window in the order of a real compute and return. Activation arrives
    // later than show(), so each step waits for it before the focus is looked at.
    const auto computeAndReturn = [&] {
        results.show();
        w.hide();
        QVERIFY(QTest::qWaitForWindowActive(&results));
        results.hide();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    };
    QTest::keyClicks(w.txtInput1, QStringLiteral("100"));
    QTest::keyClick(w.txtInput1, Qt::Key_Tab);
    QTest::keyClicks(w.txtInput2, QStringLiteral("95"));
    computeAndReturn();
    // The focus was in txtInput2 before the results came up, so it has moved by the rule:
    // txtInput1 holds text, and the last input gets the focus though it is empty.
    QCOMPARE(focusedControl(w), QStringLiteral("txtInput4"));

    // Only txtInput1 decides.
    w.txtInput1->clear();
    // txtInput2 still holds "95", which shows that text in another input does not count.
    computeAndReturn();
    QCOMPARE(focusedControl(w), QStringLiteral("txtInput1"));
    QVERIFY(f.m_dialogs.m_events.empty());
}

KORVESSA_GUI_TEST_MAIN(SavedWorksheetFileTest)
#include "SavedWorksheetFileTest.moc"
