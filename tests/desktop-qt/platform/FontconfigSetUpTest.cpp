// Fontconfig's set-up ahead of the application object: the launcher's
// startup id, which Qt reads and removes as it starts, keeps its value and
// is moved to the end of the environment (where the set-up has fontconfig),
// every other entry staying where it was; fontconfig is ready afterwards.
#include "desktop-qt/platform/FontconfigSetUp.h"
#include "support/GuiTestMain.h"

#include <QFontDatabase>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* StartupId = "DESKTOP_STARTUP_ID";

std::vector<std::string> environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

std::vector<std::string> withoutStartupId(const std::vector<std::string>& entries) {
    std::vector<std::string> others;
    for (const std::string& entry : entries)
        if (entry.rfind("DESKTOP_STARTUP_ID=", 0) != 0)
            others.push_back(entry);
    return others;
}

} // namespace

class FontconfigSetUpTest : public QObject {
    Q_OBJECT

private slots:
    void startupIdKeepsItsValueAtTheEnd() {
        // Another entry after it, so that a move to the end shows.
        unsetenv(StartupId);
        setenv(StartupId, "launcher-42_TIME1234", 1);
        setenv("KORVESSA_TEST_LAST", "1", 1);
        const std::vector<std::string> before = environment();
        {
            FontconfigSetUp setUp;
            setUp.finish();
        }
        QCOMPARE(QString::fromLocal8Bit(std::getenv(StartupId)),
                 QStringLiteral("launcher-42_TIME1234"));
        const std::vector<std::string> after = environment();
        QCOMPARE(withoutStartupId(after), withoutStartupId(before));
#ifdef KORVESSA_FONTCONFIG
        QCOMPARE(QString::fromStdString(after.back()),
                 QStringLiteral("DESKTOP_STARTUP_ID=launcher-42_TIME1234"));
#endif
        unsetenv(StartupId);
        unsetenv("KORVESSA_TEST_LAST");
    }

    void withoutStartupIdTheEnvironmentStays() {
        unsetenv(StartupId);
        const std::vector<std::string> before = environment();
        { FontconfigSetUp setUp; }
        QCOMPARE(environment(), before);
    }

    void fontsAreFoundAfterwards() {
        FontconfigSetUp setUp;
        setUp.finish();
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
    }
};

KORVESSA_GUI_TEST_MAIN(FontconfigSetUpTest)
#include "FontconfigSetUpTest.moc"
