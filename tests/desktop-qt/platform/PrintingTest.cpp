// Printing's layout rules on their own: the printed lines of a text, and the
// paper a locale expects.

#include "desktop-qt/platform/Printing.h"
#include "desktop-qt/platform/Fonts.h"
#include "support/GuiTestMain.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QTest>

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    // The text sent to the printer is followed by one line end: it ends the
    // last line and starts no further one. A line wider than the page goes on
    // in the next printed line.
    void printedLinesOfAText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList({""});
        QTest::newRow("one line") << "abc" << QStringList({"abc"});
        QTest::newRow("ends with a line end") << "abc\n" << QStringList({"abc", ""});
        QTest::newRow("empty line between") << "a\n\nb" << QStringList({"a", "", "b"});
        QTest::newRow("trailing blanks kept") << "a  \nb" << QStringList({"a  ", "b"});
        QTest::newRow("wider than the page")
            << "0123456789abcdefghijKLM" << QStringList({"0123456789", "abcdefghij", "KLM"});
    }

    void printedLinesOfAText() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // A fixed-pitch face: every ten characters have the same width.
        const QFontMetricsF metrics(courierNewFont(12));
        const double tenCharacters = 10 * metrics.horizontalAdvance(QLatin1Char('x')) + 0.5;
        QCOMPARE(printedLines(text, metrics, tenCharacters), lines);
    }

    void paperOfTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("paper");
        QTest::newRow("United States") << "en_US" << int(QPageSize::Letter);
        QTest::newRow("United Kingdom") << "en_GB" << int(QPageSize::A4);
        QTest::newRow("Germany") << "de_DE" << int(QPageSize::A4);
        QTest::newRow("Canada (French)") << "fr_CA" << int(QPageSize::A4);
    }

    void paperOfTheLocale() {
        QFETCH(QString, locale);
        QFETCH(int, paper);
        QCOMPARE(localePaperSize(QLocale(locale)).id(), QPageSize::PageSizeId(paper));
    }
};

KORVESSA_GUI_TEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
