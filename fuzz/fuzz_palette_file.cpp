// A palette file from another program, as the import reads it: any bytes give
// colours or a reason, the colours survive every format the export writes, and
// a reason never comes without its text for the user.
#include "fuzz/FuzzSupport.h"

#include "core/PaletteFile.h"

namespace {

bool HasControlBytes(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// Lines as any of LF, CR LF and a lone CR end them.
int LineCount(const QByteArray& bytes) {
    int lines = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines + (bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r') ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const bool gimpExpected = input.takeByte() & 1;
    const QByteArray bytes = input.rest();

    const PaletteReadResult result = ReadPaletteText(bytes, gimpExpected);
    FUZZ_CHECK((result.status == PaletteReadResult::Binary) == HasControlBytes(bytes));
    FUZZ_CHECK((result.status == PaletteReadResult::Read) == !result.colors.isEmpty());
    if (result.status == PaletteReadResult::BadLine) {
        FUZZ_CHECK(result.line >= 1 && result.line <= LineCount(bytes));
    } else {
        FUZZ_CHECK(result.line == 0);
    }
    if (result.status != PaletteReadResult::Read) {
        FUZZ_CHECK(!PaletteReadMessage(QStringLiteral("p"), result).isEmpty());
        return 0;
    }
    // What was read goes out and comes back unchanged, in file order.
    for (const PaletteFormat format : {PaletteFormat::Gimp, PaletteFormat::HexList}) {
        const PaletteReadResult again =
            ReadPaletteText(PaletteText(result.colors, format), format == PaletteFormat::Gimp);
        FUZZ_CHECK(again.status == PaletteReadResult::Read);
        FUZZ_CHECK(again.colors == result.colors);
    }
    return 0;
}
