/*
 * Tests the code text in dTex[7], which doIt and ShowFormattedCode fill for the format index held
 * in Combo1ListIndex. Indices 0 to 6 are the classic notations, checked against hand-set strings.
 * Indices 7 onward are the newer notations, checked both through CodeTextOf and through doIt under
 * three default locales. Further checks cover lookup of command names, that a missing or
 * out-of-range index leaves the earlier text, and that a format change rewrites only that one
 * text.
 */
#include "core/CodeFormats.h"

#include <QLocale>
#include <QTest>

#include <clocale>

class TestCodeFormats : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void notations_data();
    void notations();
    void newerNotations_data();
    void newerNotations();
    void commandNamesFollowTheList();
    void noSelectionKeepsThePreviousText();
    void formatChangeRewritesOnlyTheCodeText();
};

void TestCodeFormats::initTestCase() {
    // The C library's numbers follow the environment's locale too (a comma
    // under de_DE), as they would in the program.
    std::setlocale(LC_ALL, "");
}

void TestCodeFormats::notations_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QStringList>("codes");
    // Each list is in index order 0 to 6: #RRGGBB, then three hex forms with the bytes in blue,
    // green, red order (the last padded to eight digits), the decimal and hex triples, and the
    // packed value red + green·256 + blue·65536. For 160,240,0 that is 160 + 61440 + 0 = 61600.
    QTest::newRow("160,240,0") << 160 << 240 << 0
                               << QStringList{"#A0F000",   "&H00F0A0&", "0x00F0A0", "$0000F0A0",
                                              "160,240,0", "A0,F0,00",  "61600"};
    QTest::newRow("18,52,86") << 18 << 52 << 86
                              << QStringList{"#123456",  "&H563412&", "0x563412", "$00563412",
                                             "18,52,86", "12,34,56",  "5649426"};
    QTest::newRow("5,10,15") << 5 << 10 << 15
                             << QStringList{"#050A0F", "&H0F0A05&", "0x0F0A05", "$000F0A05",
                                            "5,10,15", "05,0A,0F",  "985605"};
    QTest::newRow("black") << 0 << 0 << 0
                           << QStringList{"#000000", "&H000000&", "0x000000", "$00000000",
                                          "0,0,0",   "00,00,00",  "0"};
    QTest::newRow("white") << 255 << 255 << 255
                           << QStringList{"#FFFFFF",     "&HFFFFFF&", "0xFFFFFF", "$00FFFFFF",
                                          "255,255,255", "FF,FF,FF",  "16777215"};
}

void TestCodeFormats::notations() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QStringList, codes);
    // One expected code for each of the seven classic indices; a row with a missing or extra entry
    // fails here instead of indexing past the list.
    QCOMPARE(codes.size(), 7);
    const RgbColor color{quint8(red), quint8(green), quint8(blue)};
    for (int index = 0; index < codes.size(); ++index) {
        // A fresh view for each index, so each comparison sees only the text that this index
        // wrote.
        MainView view;
        view.Combo1ListIndex = index;
        HlsColor hls;
        doIt(view, color, hls);
        QCOMPARE(view.dTex[7], codes[index]);
    }
}

// Worked out by hand from CSS Color 4's conversions (sRGB to linear light,
// OKLab's matrices, then polar form), not from the program.
void TestCodeFormats::newerNotations_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QStringList>("codes"); // css-rgb, css-hsl, css-oklch, argb, swiftui, qt
    const auto row = [](const char* name, int r, int g, int b, QStringList codes) {
        QTest::newRow(name) << r << g << b << codes;
    };
    row("black", 0, 0, 0,
        {"rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0.0% 0.000 none)", "0xFF000000",
         "Color(red: 0.000, green: 0.000, blue: 0.000)", "QColor(0, 0, 0)"});
    row("white", 255, 255, 255,
        {"rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100.0% 0.000 none)", "0xFFFFFFFF",
         "Color(red: 1.000, green: 1.000, blue: 1.000)", "QColor(255, 255, 255)"});
    row("red", 255, 0, 0,
        {"rgb(255 0 0)", "hsl(0 100% 50%)", "oklch(62.8% 0.258 29.2)", "0xFFFF0000",
         "Color(red: 1.000, green: 0.000, blue: 0.000)", "QColor(255, 0, 0)"});
    row("green", 0, 255, 0,
        {"rgb(0 255 0)", "hsl(120 100% 50%)", "oklch(86.6% 0.295 142.5)", "0xFF00FF00",
         "Color(red: 0.000, green: 1.000, blue: 0.000)", "QColor(0, 255, 0)"});
    row("blue", 0, 0, 255,
        {"rgb(0 0 255)", "hsl(240 100% 50%)", "oklch(45.2% 0.313 264.1)", "0xFF0000FF",
         "Color(red: 0.000, green: 0.000, blue: 1.000)", "QColor(0, 0, 255)"});
    row("mid-grey", 128, 128, 128,
        {"rgb(128 128 128)", "hsl(0 0% 50%)", "oklch(60.0% 0.000 none)", "0xFF808080",
         "Color(red: 0.502, green: 0.502, blue: 0.502)", "QColor(128, 128, 128)"});
    // hsl worked example: max 86, min 18, so lightness (86+18)/510 ≈ 20% and saturation 68/104 ≈
    // 65%. Blue is largest, so hue 60·((18−52)/68 + 4) = 210.
    row("18,52,86", 18, 52, 86,
        {"rgb(18 52 86)", "hsl(210 65% 20%)", "oklch(31.9% 0.072 251.2)", "0xFF123456",
         "Color(red: 0.071, green: 0.204, blue: 0.337)", "QColor(18, 52, 86)"});
    // Hue 359.76 rounds to a whole turn, which is written as 0.
    row("hue near 360", 255, 0, 1,
        {"rgb(255 0 1)", "hsl(0 100% 50%)", "oklch(62.8% 0.258 29.2)", "0xFFFF0001",
         "Color(red: 1.000, green: 0.000, blue: 0.004)", "QColor(255, 0, 1)"});
}

void TestCodeFormats::newerNotations() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QStringList, codes);
    const RgbColor color{quint8(red), quint8(green), quint8(blue)};
    // QCOMPARE returns early on failure, so the guard puts the C locale back as the default even
    // then, and later tests do not inherit German or Russian.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    // Code is the same whatever decimal separator the user's locale has.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Russian, QLocale::Russia)}) {
        QLocale::setDefault(locale);
        for (int i = 0; i < codes.size(); ++i) {
            // The six command-name formats sit at combo indices 7 to 12, after the seven classic
            // ones.
            const int index = 7 + i;
            // CodeTextOf is checked on its own as well as through doIt, so a mismatch shows which
            // path differs.
            QCOMPARE(CodeTextOf(color, index), codes[i]);
            MainView view;
            view.Combo1ListIndex = index;
            HlsColor hls;
            doIt(view, color, hls);
            QCOMPARE(view.dTex[7], codes[i]);
        }
    }
}

void TestCodeFormats::commandNamesFollowTheList() {
    const QStringList names{"css-rgb", "css-hsl", "css-oklch", "argb", "swiftui", "qt"};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(CodeFormatByCommandName(names[i]), std::optional<int>(7 + i));
        // Lookup ignores case, so "CSS-RGB" finds the same index as "css-rgb".
        QCOMPARE(CodeFormatByCommandName(names[i].toUpper()), std::optional<int>(7 + i));
    }
    // A prefix of several names matches none of them.
    QCOMPARE(CodeFormatByCommandName(u"css"), std::nullopt);
    // One past the last format index gives an empty string rather than any text.
    QCOMPARE(CodeTextOf(RgbColor{1, 2, 3}, int(kCodeFormatNames.size())), QString());
}

void TestCodeFormats::noSelectionKeepsThePreviousText() {
    MainView view;
    HlsColor hls;
    view.Combo1ListIndex = -1;
    doIt(view, RgbColor{1, 2, 3}, hls);
    // With no selection on a fresh view, doIt writes nothing, so the text stays empty.
    QCOMPARE(view.dTex[7], QString());

    view.Combo1ListIndex = 0;
    ShowFormattedCode(view, RgbColor{1, 2, 3});
    QCOMPARE(view.dTex[7], QString("#010203"));
    view.Combo1ListIndex = -1;
    doIt(view, RgbColor{4, 5, 6}, hls);
    // A refresh with no selection keeps the text written for 1,2,3 even though the colour changed.
    QCOMPARE(view.dTex[7], QString("#010203"));
    view.Combo1ListIndex = int(kCodeFormatNames.size());
    ShowFormattedCode(view, RgbColor{4, 5, 6});
    // An index past the end also keeps the old text instead of clearing it.
    QCOMPARE(view.dTex[7], QString("#010203"));
}

void TestCodeFormats::formatChangeRewritesOnlyTheCodeText() {
    MainView view;
    HlsColor hls;
    view.Combo1ListIndex = 0;
    doIt(view, RgbColor{18, 52, 86}, hls);
    // Snapshot taken after a full refresh, to compare every other text against after the format
    // change.
    MainView before = view;
    view.Combo1ListIndex = 6;
    ShowFormattedCode(view, RgbColor{18, 52, 86});
    // Index 6 writes the packed decimal: 18 + 52·256 + 86·65536 = 5649426.
    QCOMPARE(view.dTex[7], QString("5649426"));
    // Copying the one expected change into the snapshot lets the two whole-array comparisons prove
    // that no other text moved.
    before.dTex[7] = view.dTex[7];
    QCOMPARE(view.dTex, before.dTex);
    QCOMPARE(view.hTex, before.hTex);
}

QTEST_APPLESS_MAIN(TestCodeFormats)
#include "test_code_formats.moc"
