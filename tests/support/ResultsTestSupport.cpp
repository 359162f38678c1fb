/*
 * Gives the results tests a folder that cannot be written to, a print destination that produces a
 * PDF file, and functions that read such a file back. The PDF readers run command-line tools
 * through runTool and pick their output apart with regular expressions. A tool that fails yields
 * an empty string, which the readers pass on as empty text, an empty list, an advance of 0 or a
 * page count of -1. havePdfTools tells beforehand whether the tools can be found.
 */
#include "support/ResultsTestSupport.h"

#include "support/Files.h"
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The result is empty when the tool does not start, runs for more than 30 seconds or exits with a
// code other than 0. After a timeout the destructor of process kills the tool.
QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of a PDF with their places, as pdftotext -bbox gives them.
QString pdfBoundingBoxes(const QString& pdfPath) {
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, "-"});
}

// No write permission for anyone. The execute bits stay, since a folder cannot be entered without
// them.
constexpr QFile::Permissions Readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

// m_filePath is built from m_folder, so m_folder has to be declared before it in the class. The
// file is written while the folder still accepts it, and the permissions are taken away last. Each
// early return leaves m_ready as it was initialized.
LockedFolder::LockedFolder(const QString& parent, const QString& fileName)
    : m_folder(QDir(parent).filePath(QStringLiteral("locked"))),
      m_filePath(QDir(m_folder).filePath(fileName)) {
    if (!QDir(parent).mkdir(QStringLiteral("locked")))
        return;
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write("old") != 3)
        return;
    file.close();
    // The parent stays writable for its owner; only the inner folder is locked.
    m_ready = QFile::setPermissions(parent, Readable | QFile::WriteOwner) &&
              QFile::setPermissions(m_folder, Readable);
}

LockedFolder::~LockedFolder() {
    // Without write permission on the folder, an ordinary user could not delete the file in it
    // when the parent is removed.
    QFile::setPermissions(m_folder, Readable | QFile::WriteOwner);
}

bool PrintToPdfFile::aim(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_fileName);
    // Without a paper of its own, the printer keeps the page size it came with.
    if (m_paper)
        printer.setPageSize(*m_paper);
    return true;
}

QByteArray fileContents(const QString& path) {
    // The std::string argument selects the overload from Files.h; passing the QString would call
    // this function again.
    return QByteArray::fromStdString(fileContents(path.toStdString()));
}

QByteArray goldenReport(const QString& name) {
    return QByteArray::fromStdString(goldenReport(name.toStdString()));
}

bool havePdfTools() {
    for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

QString pdfText(const QString& pdfPath) {
    // The final "-" sends the text to standard output, where runTool reads it.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, "-"});
}

// Makes texts comparable whatever their spacing and page breaks: "  Index     Score" becomes
// "Index Score", form feeds separate lines as line ends do, and blank lines are dropped.
QStringList printedWords(const QString& text) {
    QStringList out;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n\\f]+")))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            out << simple;
    }
    return out;
}

QStringList pdfFonts(const QString& pdfPath) {
    QStringList lines = runTool(QStringLiteral("pdffonts"), {pdfPath}).split(QLatin1Char('\n'));
    // Skips the two heading lines of pdffonts, then the empty entry that split leaves after the
    // last line end.
    return lines.mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
}

QString pdfFixedPitchText(const QString& pdfPath, double pitch) {
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-fixed"), QString::number(pitch), pdfPath, "-"});
}

QString pdfInfo(const QString& pdfPath) {
    return runTool(QStringLiteral("pdfinfo"), {pdfPath});
}

QStringList pdfWordBoxes(const QString& pdfPath) {
    const QString boxes = pdfBoundingBoxes(pdfPath);
    static const QRegularExpression wordOrPage(QStringLiteral("<(word|page) [^>]*>[^<]*"));
    QStringList out;
    for (auto it = wordOrPage.globalMatch(boxes); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

std::vector<PdfWord> pdfWords(const QString& pdfPath) {
    // Captures 1 and 2 are filled for a page, 3 to 7 for a word, so an empty capture 1 marks a
    // word.
    static const QRegularExpression element(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    std::vector<PdfWord> words;
    // Each page element comes before its words and raises the number, so the first page is 0.
    int page = -1;
    QSizeF pageSize;
    for (auto it = element.globalMatch(pdfBoundingBoxes(pdfPath)); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            pageSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        words.push_back({page, pageSize, QRectF(topLeft, bottomRight), m.captured(7)});
    }
    return words;
}

int pdfPageCount(const QString& pdfPath) {
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(pdfInfo(pdfPath));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

double pdfCharacterAdvance(const QString& pdfPath, int minLength) {
    const QString boxes = pdfBoundingBoxes(pdfPath);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    // Sums widths and characters over the words and divides once, so long words weigh more: 60 for
    // 10 characters and 30 for 5 give 90 / 15 = 6.
    double width = 0;
    int characters = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        const int length = static_cast<int>(m.captured(3).size());
        if (length < minLength)
            continue;
        width += m.captured(2).toDouble() - m.captured(1).toDouble();
        characters += length;
    }
    // With no word of at least minLength characters there is nothing to divide by, and the result
    // is 0.
    return characters ? width / characters : 0;
}
