// Pasted text read as a colour: any text gives a colour or nothing, blanks
// around it change nothing, and every code the program writes reads back.
#include "fuzz/FuzzSupport.h"

#include "core/CodeFormats.h"
#include "core/ColorText.h"

#include <algorithm>
#include <cstdlib>

namespace {

const NamedColor kNames[] = {{QStringLiteral("Black"), {0, 0, 0}},
                             {QStringLiteral("CornflowerBlue"), {0x64, 0x95, 0xED}}};

bool SameResult(const std::optional<RgbColor>& a, const std::optional<RgbColor>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

void CheckText(const QString& text) {
    const auto color = ColorFromText(text, kNames);
    const QString padded = QStringLiteral(" \t") + text + QStringLiteral("\r\n");
    FUZZ_CHECK(SameResult(ColorFromText(padded, kNames), color));
}

// hsl() is written in whole degrees and percent, and oklch()'s three decimals
// of chroma move a channel near 0 by several steps, where the sRGB curve is
// steepest.
int Tolerance(int format) {
    return format == 8 ? 6 : format == 9 ? 8 : 0;
}

void CheckRoundTrip(RgbColor color, int format) {
    const QString code = CodeTextOf(color, format);
    // Who pastes RGB(hex) has it chosen in the format box.
    const auto back = ColorFromText(
        code, kNames, format == 5 ? TripleReading::Hexadecimal : TripleReading::Decimal);
    FUZZ_CHECK(back.has_value());
    const int difference = std::max({std::abs(back->red - color.red),
                                     std::abs(back->green - color.green),
                                     std::abs(back->blue - color.blue)});
    FUZZ_CHECK(difference <= Tolerance(format));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const RgbColor color{input.takeByte(), input.takeByte(), input.takeByte()};
    const int format = input.takeByte() % (kLastCodeFormat + 1);
    CheckRoundTrip(color, format);
    CheckText(QString::fromUtf8(input.rest()));
    return 0;
}
