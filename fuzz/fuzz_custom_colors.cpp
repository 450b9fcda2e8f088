// The custom colours file as a user may have edited it.
#include "fuzz/FuzzSupport.h"

#include "core/CustomColors.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString CustomFile() {
    static QTemporaryDir profile;
    static const bool environmentSet = [] {
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        return true;
    }();
    Q_UNUSED(environmentSet);
    return CustomColorsFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t mode = input.takeByte();
    const QByteArray bytes = input.rest();

    const CustomColorBlock block = ParseCustomColorBlock(bytes);
    // The last byte is never read; it stays the default's 0.
    FUZZ_CHECK(block[63] == 0);
    // What the program writes reads back as it was.
    FUZZ_CHECK(ParseCustomColorBlock(CustomColorBlockText(block)) == block);
    // The dialog gets red, green and blue; a hand-edited fourth byte is dropped.
    const CustomColorBlock shown = CustomColorBlockFromColors(CustomColors(block));
    for (int n = 0; n < kCustomColorCount; ++n) {
        for (int channel = 0; channel < 3; ++channel) {
            FUZZ_CHECK(shown[4 * n + channel] == block[4 * n + channel]);
        }
        FUZZ_CHECK(shown[4 * n + 3] == 0);
    }

    if (mode & 1) {
        QFile file(CustomFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(bytes);
        file.close();
        FUZZ_CHECK(ReadCustomColorBlock() == ParseCustomColorBlock(bytes.left(64 * 1024)));
    }
    return 0;
}
