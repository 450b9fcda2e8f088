#include "CodeFormats.h"

#include <QTest>

class TestCodeFormats : public QObject {
    Q_OBJECT
private slots:
    void notations_data();
    void notations();
    void noSelectionKeepsThePreviousText();
    void formatChangeRewritesOnlyTheCodeText();
};

void TestCodeFormats::notations_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QStringList>("codes");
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
    QCOMPARE(codes.size(), int(kCodeFormatNames.size()));
    const RgbColor color{quint8(red), quint8(green), quint8(blue)};
    for (int index = 0; index < codes.size(); ++index) {
        MainView view;
        view.Combo1ListIndex = index;
        HlsColor hls;
        doIt(view, color, hls);
        QCOMPARE(view.dTex[7], codes[index]);
    }
}

void TestCodeFormats::noSelectionKeepsThePreviousText() {
    MainView view;
    HlsColor hls;
    view.Combo1ListIndex = -1;
    doIt(view, RgbColor{1, 2, 3}, hls);
    QCOMPARE(view.dTex[7], QString());

    view.Combo1ListIndex = 0;
    ShowFormattedCode(view, RgbColor{1, 2, 3});
    QCOMPARE(view.dTex[7], QString("#010203"));
    view.Combo1ListIndex = -1;
    doIt(view, RgbColor{4, 5, 6}, hls);
    QCOMPARE(view.dTex[7], QString("#010203"));
    view.Combo1ListIndex = 7;
    ShowFormattedCode(view, RgbColor{4, 5, 6});
    QCOMPARE(view.dTex[7], QString("#010203"));
}

void TestCodeFormats::formatChangeRewritesOnlyTheCodeText() {
    MainView view;
    HlsColor hls;
    view.Combo1ListIndex = 0;
    doIt(view, RgbColor{18, 52, 86}, hls);
    MainView before = view;
    view.Combo1ListIndex = 6;
    ShowFormattedCode(view, RgbColor{18, 52, 86});
    QCOMPARE(view.dTex[7], QString("5649426"));
    before.dTex[7] = view.dTex[7];
    QCOMPARE(view.dTex, before.dTex);
    QCOMPARE(view.hTex, before.hTex);
}

QTEST_APPLESS_MAIN(TestCodeFormats)
#include "test_code_formats.moc"
