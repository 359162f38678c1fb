// A build tool: turns the icon's PNG renderings into C++ source that holds
// their pixels ready to draw (ARGB, not premultiplied, in the machine's byte
// order: src/desktop-qt/platform/PixelIcon.h),
// so that the program decodes nothing when a window takes its icon. The
// source defines programIcon() (src/desktop-qt/app/ProgramIcon.h).
//
// Usage: korvessa_icon_pixels OUTPUT.cpp SIZE=RENDERING.png...
// Fails, writing nothing, on a rendering that cannot be read or is not
// SIZE x SIZE pixels.
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

struct Rendering {
    int size = 0;
    QImage image;
};

bool readRendering(const QString& argument, Rendering& rendering) {
    const qsizetype separator = argument.indexOf(QLatin1Char('='));
    bool sized = false;
    rendering.size = argument.left(separator).toInt(&sized);
    const QString path = argument.mid(separator + 1);
    QImage image(path, "PNG");
    if (separator < 1 || !sized || image.isNull()) {
        std::fprintf(stderr, "cannot read the rendering %s\n", qPrintable(argument));
        return false;
    }
    if (image.width() != rendering.size || image.height() != rendering.size) {
        std::fprintf(stderr, "%s is %dx%d pixels, not %d\n", qPrintable(path), image.width(),
                     image.height(), rendering.size);
        return false;
    }
    rendering.image = image.convertToFormat(QImage::Format_ARGB32);
    return true;
}

void writePixels(QTextStream& out, const Rendering& rendering) {
    out << "constexpr std::uint32_t Pixels" << rendering.size << "[] = {";
    int written = 0;
    for (int y = 0; y < rendering.size; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(rendering.image.constScanLine(y));
        for (int x = 0; x < rendering.size; ++x, ++written) {
            out << (written % 8 == 0 ? "\n    " : " ");
            out << "0x" << QString::number(line[x], 16).rightJustified(8, QLatin1Char('0')) << "u,";
        }
    }
    out << "\n};\n\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: korvessa_icon_pixels OUTPUT.cpp SIZE=RENDERING.png...\n");
        return 2;
    }
    QList<Rendering> renderings;
    for (int i = 2; i < argc; ++i) {
        Rendering rendering;
        if (!readRendering(QString::fromLocal8Bit(argv[i]), rendering))
            return 1;
        renderings.append(rendering);
    }

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by korvessa_icon_pixels from the icon's renderings: do not edit.\n"
           "#include \"desktop-qt/app/ProgramIcon.h\"\n"
           "#include \"desktop-qt/platform/PixelIcon.h\"\n\n"
           "#include <cstdint>\n\n"
           "namespace {\n\n";
    for (const Rendering& rendering : renderings)
        writePixels(out, rendering);
    out << "constexpr IconPixels Renderings[] = {";
    for (const Rendering& rendering : renderings)
        out << "{" << rendering.size << ", Pixels" << rendering.size << "}, ";
    out << "};\n\n"
           "} // namespace\n\n"
           "QIcon programIcon() { return pixelRenderingsIcon(Renderings, "
        << renderings.size() << "); }\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
