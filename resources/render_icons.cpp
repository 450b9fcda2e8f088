// Build-time tool: writes the program icon as tintel-<size>.png for every
// size given, into the directory given first, and the same pixels as C++
// arrays in ProgramIconPixels.cpp there, so the program needs no image
// decoder to show its icon.
#include "resources/ProgramIconArt.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// Writes a C++ source file with one array per icon, kPixels followed by the size, and a table
// pairing each size with its array in argument order. QSaveFile writes to a temporary file and
// replaces the target only on commit, so a failed run leaves any earlier file as it was. It
// returns false when opening or committing fails.
bool WritePixelsSource(const QString& file, const std::vector<QImage>& icons) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream text(&out);
    text << "// Written by tintel_icon_renderer from ProgramIconArt.cpp.\n"
            "#include \"resources/ProgramIconPixels.h\"\n\nnamespace {\n";
    for (const QImage& image : icons) {
        const int size = image.width();
        text << "const quint32 kPixels" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            // Reading the scan line as QRgb words relies on each image being
            // Format_ARGB32_Premultiplied, which ProgramIconImage always produces.
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                // Eight words go on each line, each padded to eight hex digits. For example, a
                // size of 16 gives 256 words over 32 lines.
                text << ((x % 8) ? " " : "\n    ") << "0x"
                     << QString::number(line[x], 16).rightJustified(8, QLatin1Char('0')) << ",";
            }
        }
        text << "\n};\n";
    }
    text << "} // namespace\n\nconst ProgramIconPixels kProgramIconPixels[] = {\n";
    for (const QImage& image : icons) {
        text << "    {" << image.width() << ", kPixels" << image.width() << "},\n";
    }
    // The count equals the number of images, one per size argument, and matches the table's rows.
    text << "};\nconst int kProgramIconPixelsCount = " << icons.size() << ";\n";
    text.flush();
    return out.commit();
}

} // namespace

// Exits with 2 for wrong usage or a bad size and with 1 when a directory or file can't be written.
// Each PNG is saved before the next size is checked, so a bad later argument leaves the earlier
// PNGs behind and writes no source file.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s output-directory size...\n", argv[0]);
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    std::vector<QImage> icons;
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Accepted sizes run from 1 to 1024, inclusive.
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "bad size %s\n", argv[i]);
            return 2;
        }
        icons.push_back(ProgramIconImage(size));
        const QString file = directory + QStringLiteral("/tintel-%1.png").arg(size);
        if (!icons.back().save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString source = directory + QStringLiteral("/ProgramIconPixels.cpp");
    if (!WritePixelsSource(source, icons)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }
    return 0;
}
