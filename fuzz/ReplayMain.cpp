// Runs a fuzz target once over each file named, or each file in each directory
// named, without the fuzzer: the regression run of the kept corpus in the
// normal build.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    bool allRead = true;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        if (!QFileInfo(path).isDir()) {
            allRead = RunFile(path) && allRead;
            ++inputs;
            continue;
        }
        QDirIterator files(path, QDir::Files);
        while (files.hasNext()) {
            allRead = RunFile(files.next()) && allRead;
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    return allRead && inputs > 0 ? 0 : 1;
}
