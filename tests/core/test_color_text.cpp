/*
 * Tests ColorFromText, which turns pasted text into an RGB colour or nothing. It covers the
 * classic notations, the newer function forms, short and long HTML forms, names from the named
 * colours page, and many texts that must be refused. Further checks cover how digits-only triples
 * are read, that every code CodeTextOf writes reads back within a tolerance for each format, that
 * the name list matches the page's swatches, and what IsPlainNumber accepts.
 */
#include "core/CodeFormats.h"
#include "core/ColorText.h"

#include <QtTest>

#include <cstdlib>

// Lets std::optional<RgbColor> be a QTest data column, so rows can expect either a colour or none.
Q_DECLARE_METATYPE(std::optional<RgbColor>)

namespace {

// Returns an optional so rows with a colour and rows with none share one column type.
std::optional<RgbColor> Rgb(int red, int green, int blue) {
    return RgbColor{quint8(red), quint8(green), quint8(blue)};
}

// The largest of the three per-channel differences, used as the read-back error.
int LargestChannelDifference(RgbColor a, RgbColor b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                     std::abs(a.blue - b.blue)});
}

} // namespace

class TestColorText : public QObject {
    Q_OBJECT
private slots:
    void readsText_data();
    void readsText();
    void digitsOnlyTripleAsTold();
    void everyWrittenCodeReadsBack_data();
    void everyWrittenCodeReadsBack();
    void namesOfTheNamedColorsPage();
    void plainNumbers_data();
    void plainNumbers();
};

void TestColorText::readsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<RgbColor>>("expected");
    const std::optional<RgbColor> none;

    // The seven classic notations, for red 18, green 52, blue 86.
    QTest::newRow("HTML") << "#123456" << Rgb(18, 52, 86);
    QTest::newRow("VB") << "&H563412&" << Rgb(18, 52, 86);
    QTest::newRow("C++") << "0x563412" << Rgb(18, 52, 86);
    QTest::newRow("Delphi") << "$00563412" << Rgb(18, 52, 86);
    QTest::newRow("RGB(dec)") << "18,52,86" << Rgb(18, 52, 86);
    QTest::newRow("RGB(hex) with a letter") << "A0,F0,00" << Rgb(160, 240, 0);
    QTest::newRow("RGB(hex) with leading zeros") << "05,0A,0F" << Rgb(5, 10, 15);
    // A digits-only part with a leading zero makes the triple read as hex: 10 is 16 and 20 is 32.
    QTest::newRow("RGB(hex) digits only, zero-led") << "05,10,20" << Rgb(5, 16, 32);
    // Without a leading zero or a letter, a digits-only triple reads as decimal.
    QTest::newRow("all-digit triple reads as decimal") << "12,34,56" << Rgb(12, 34, 56);

    QTest::newRow("DEC") << "5649426" << Rgb(18, 52, 86);
    QTest::newRow("DEC white") << "16777215" << Rgb(255, 255, 255);
    QTest::newRow("DEC black") << "0" << Rgb(0, 0, 0);

    // The newer notations.
    QTest::newRow("css rgb blanks") << "rgb(12 200 120)" << Rgb(12, 200, 120);
    QTest::newRow("css rgb commas") << "rgb(12, 200, 120)" << Rgb(12, 200, 120);
    QTest::newRow("css rgba commas") << "rgba(12,200,120,0.5)" << Rgb(12, 200, 120);
    QTest::newRow("css rgb slash alpha") << "rgb(12 200 120 / 50%)" << Rgb(12, 200, 120);
    // 50% of 255 is 127.5, which rounds up to 128.
    QTest::newRow("css rgb percent") << "rgb(100% 50% 0%)" << Rgb(255, 128, 0);
    // Each channel is clamped to 0 to 255 and rounded: 300 → 255, −5 → 0, 12.6 → 13.
    QTest::newRow("css rgb clamps") << "rgb(300 -5 12.6)" << Rgb(255, 0, 13);
    QTest::newRow("css rgb upper case") << "RGB(1 2 3)" << Rgb(1, 2, 3);
    QTest::newRow("css hsl blanks") << "hsl(0 100% 50%)" << Rgb(255, 0, 0);
    // 25% lightness at full saturation gives 0.5·255 = 127.5 for green, which becomes 128.
    QTest::newRow("css hsl commas") << "hsl(120, 100%, 25%)" << Rgb(0, 128, 0);
    // 0.5turn is 180°, which is cyan.
    QTest::newRow("css hsla turn") << "hsla(0.5turn, 100%, 50%, 1)" << Rgb(0, 255, 255);
    QTest::newRow("css hsl grey") << "hsl(200 0% 50%)" << Rgb(128, 128, 128);
    QTest::newRow("css oklch white") << "oklch(100.0% 0.000 none)" << Rgb(255, 255, 255);
    QTest::newRow("css oklch black") << "oklch(0% 0 none)" << Rgb(0, 0, 0);
    QTest::newRow("ARGB") << "0xFF3A7BD5" << Rgb(0x3A, 0x7B, 0xD5);
    QTest::newRow("ARGB alpha dropped") << "0x803A7BD5" << Rgb(0x3A, 0x7B, 0xD5);
    // Each fraction is scaled by 255 and rounded: 0.227 → 57.9 → 58, 0.482 → 122.9 → 123, 0.835 →
    // 212.9 → 213.
    QTest::newRow("SwiftUI") << "Color(red: 0.227, green: 0.482, blue: 0.835)"
                             << Rgb(58, 123, 213);
    QTest::newRow("SwiftUI opacity") << "Color(red: 1, green: 0, blue: 0, opacity: 0.5)"
                                     << Rgb(255, 0, 0);
    QTest::newRow("QColor") << "QColor(58, 123, 213)" << Rgb(58, 123, 213);

    // Short and long HTML forms.
    QTest::newRow("#RGB") << "#f0a" << Rgb(255, 0, 170);
    QTest::newRow("#RRGGBBAA alpha dropped") << "#3A7BD580" << Rgb(0x3A, 0x7B, 0xD5);
    QTest::newRow("lower case hex") << "#3a7bd5" << Rgb(0x3A, 0x7B, 0xD5);
    QTest::newRow("blanks and a line end around") << "  #3A7BD5\n" << Rgb(0x3A, 0x7B, 0xD5);

    // Names of the named colours page, whatever the case.
    QTest::newRow("name") << "CornflowerBlue" << Rgb(0x64, 0x95, 0xED);
    QTest::newRow("name lower case") << "cornflowerblue" << Rgb(0x64, 0x95, 0xED);
    QTest::newRow("name only on the page") << "Feldspar" << Rgb(0xD1, 0x92, 0x75);

    // Nothing else is a colour.
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blanks") << "   " << none;
    QTest::newRow("word") << "hello" << none;
    QTest::newRow("name with a blank") << "Cornflower Blue" << none;
    // Only 3, 6 or 8 hex digits are read; four digits are refused.
    QTest::newRow("#RGBA is not one of them") << "#f0a8" << none;
    QTest::newRow("five hex digits") << "#12345" << none;
    QTest::newRow("hex with a non-digit") << "#12345G" << none;
    // 16777216 is one more than the largest 24-bit value.
    QTest::newRow("DEC beyond white") << "16777216" << none;
    QTest::newRow("negative DEC") << "-5" << none;
    QTest::newRow("decimal DEC") << "12.5" << none;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣") << none;
    // The Delphi form is read only when its top byte is 00.
    QTest::newRow("Delphi with a palette byte") << "$02563412" << none;
    QTest::newRow("0x of seven digits") << "0x1234567" << none;
    QTest::newRow("triple out of range") << "256,0,0" << none;
    QTest::newRow("two parts") << "12,34" << none;
    QTest::newRow("empty part") << ",552,86" << none;
    QTest::newRow("four parts") << "1,2,3,4" << none;
    QTest::newRow("rgb two arguments") << "rgb(1 2)" << none;
    QTest::newRow("rgb unclosed") << "rgb(1 2 3" << none;
    QTest::newRow("rgb word") << "rgb(red 2 3)" << none;
    QTest::newRow("rgb inf") << "rgb(inf 2 3)" << none;
    QTest::newRow("rgb nan") << "rgb(nan 2 3)" << none;
    QTest::newRow("rgb huge exponent") << "rgb(1e999 2 3)" << none;
    QTest::newRow("rgb two slashes") << "rgb(1 2 3 / 4 / 5)" << none;
    QTest::newRow("rgb bad alpha") << "rgb(1 2 3 / x)" << none;
    QTest::newRow("unknown function") << "lab(50% 20 30)" << none;
    QTest::newRow("hsl without saturation") << "hsl(120 , 50%)" << none;
    QTest::newRow("QColor beyond a byte") << "QColor(256, 0, 0)" << none;
    // The SwiftUI labels must come in red, green, blue order.
    QTest::newRow("SwiftUI labels swapped") << "Color(green: 1, red: 0, blue: 0)" << none;
    QTest::newRow("no name before bracket") << "(1 2 3)" << none;
}

void TestColorText::readsText() {
    QFETCH(QString, text);
    QFETCH(std::optional<RgbColor>, expected);
    const std::optional<RgbColor> actual = ColorFromText(text);
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(PackRgb(*actual), PackRgb(*expected));
    }
}

void TestColorText::digitsOnlyTripleAsTold() {
    constexpr auto hex = TripleReading::Hexadecimal;
    // Told to read hex, the digits-only "12,34,56" gives 0x12, 0x34, 0x56, that is 18, 52, 86.
    QCOMPARE(PackRgb(*ColorFromText(u"12,34,56", hex)), PackRgb(18, 52, 86));
    // 120 in hex is 288, beyond a byte, so the whole triple is refused.
    QVERIFY(!ColorFromText(u"120,34,56", hex));
    // Only the digits-only case is in doubt: the rest reads the same.
    QCOMPARE(PackRgb(*ColorFromText(u"#123456", hex)), PackRgb(18, 52, 86));
    // A letter in any part makes the triple hex even when decimal is asked for.
    QCOMPARE(PackRgb(*ColorFromText(u"0A,05,10", TripleReading::Decimal)), PackRgb(10, 5, 16));
}

void TestColorText::everyWrittenCodeReadsBack_data() {
    QTest::addColumn<int>("format");
    // How far a channel may land from where it was: hsl() is written in
    // whole degrees and percent, and oklch()'s three decimals of chroma move
    // a channel near 0 by several steps, where the sRGB curve is steepest.
    QTest::addColumn<int>("tolerance");
    for (int format = 0; format <= kLastCodeFormat; ++format) {
        const bool hsl = format == 8;
        const bool oklch = format == 9;
        // Tolerance is 6 for hsl (index 8), 8 for oklch (index 9) and 0 elsewhere, so every other
        // format must round-trip exactly.
        QTest::newRow(kCodeFormatNames[std::size_t(format)])
            << format << (hsl ? 6 : oklch ? 8 : 0);
    }
}

void TestColorText::everyWrittenCodeReadsBack() {
    QFETCH(int, format);
    QFETCH(int, tolerance);
    // Steps of 15, 17 and 51 give 18 · 16 · 6 = 1728 colours per format, each including 0 and 255.
    for (int red = 0; red <= 255; red += 15) {
        for (int green = 0; green <= 255; green += 17) {
            for (int blue = 0; blue <= 255; blue += 51) {
                const RgbColor color{quint8(red), quint8(green), quint8(blue)};
                const QString code = CodeTextOf(color, format);
                // Who pastes RGB(hex) has it chosen in the format box.
                const auto back = ColorFromText(
                    code, format == 5 ? TripleReading::Hexadecimal : TripleReading::Decimal);
                QVERIFY2(back.has_value(), qPrintable(code));
                QVERIFY2(LargestChannelDifference(*back, color) <= tolerance, qPrintable(code));
            }
        }
    }
}

void TestColorText::namesOfTheNamedColorsPage() {
    const std::vector<NamedColor>& names = PageNamedColors();
    QFile page(QStringLiteral(":/pages/A.HTM"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // One name for every swatch link the page holds.
    QCOMPARE(qsizetype(names.size()), QString::fromLatin1(page.readAll()).count(u"<a href=#"));
    QCOMPARE(names.front().name, QStringLiteral("AliceBlue"));
    QCOMPARE(PackRgb(names.front().color), PackRgb(0xF0, 0xF8, 0xFF));
    // A list of one's own is read instead of the page's.
    const NamedColor mine[] = {{QStringLiteral("Tintel"), {1, 2, 3}}};
    // A list passed in replaces the page's list, and names still match whatever their case.
    QCOMPARE(PackRgb(*ColorFromText(u"tintel", mine)), PackRgb(1, 2, 3));
    // With a list of one's own, the page's names are no longer known.
    QVERIFY(!ColorFromText(u"AliceBlue", mine));
}

void TestColorText::plainNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::newRow("digits") << "176" << true;
    QTest::newRow("blanks around") << " 176\n" << true;
    QTest::newRow("decimal point") << "12.5" << true;
    // A single comma counts as a decimal comma; two commas make a triple.
    QTest::newRow("decimal comma") << "12,5" << true;
    QTest::newRow("sign") << "-1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("sign alone") << "-" << false;
    QTest::newRow("two commas: a triple") << "12,34,56" << false;
    QTest::newRow("HTML") << "#123456" << false;
    QTest::newRow("rgb()") << "rgb(12 200 120)" << false;
    // One number only, with blanks allowed around it but not inside.
    QTest::newRow("inner blank") << "1 2" << false;
}

void TestColorText::plainNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QCOMPARE(IsPlainNumber(text), plain);
}

QTEST_GUILESS_MAIN(TestColorText)
#include "test_color_text.moc"
