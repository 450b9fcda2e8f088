/*
 * Tests the colour model that feeds the main view: packing RGB into a 24-bit value and back,
 * conversion to and from HLS on a 0 to 240 scale, the two-digit hex texts, and the marker
 * positions and luminance bar that doIt sets on a MainView. Several cases use the same colour,
 * 18,52,86, as the other test files. Others cover out-of-range HLS input and texts that are not
 * numbers, which must still yield 24-bit colours.
 */
#include "core/ColorModel.h"
#include "core/MainView.h"

#include <QTest>

class TestColorModel : public QObject {
    Q_OBJECT
private slots:
    void packAndUnpack_data();
    void packAndUnpack();
    void unreadablePixelUnpacksToRed();
    void rgbToHls_data();
    void rgbToHls();
    void hlsToRgbStaysInRangeForAnyInput_data();
    void hlsToRgbStaysInRangeForAnyInput();
    void roundTripKeepsEveryGrey();
    void toHex2_data();
    void toHex2();
    void whiteRefreshGivesTheDesignedView();
    void markers_data();
    void markers();
    void luminanceMarkersAt120();
    void luminanceBarIsDrawnFromTheTexts();
    void luminanceBarSurvivesNonNumericTexts_data();
    void luminanceBarSurvivesNonNumericTexts();
};

void TestColorModel::packAndUnpack_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<quint32>("packed");
    QTest::newRow("black") << 0 << 0 << 0 << 0u;
    QTest::newRow("white") << 255 << 255 << 255 << 16777215u;
    // 18 + 52·256 + 86·65536 = 5649426: red in the low byte, blue in the third.
    QTest::newRow("18,52,86") << 18 << 52 << 86 << 5649426u;
    QTest::newRow("160,240,0") << 160 << 240 << 0 << 61600u;
    QTest::newRow("5,10,15") << 5 << 10 << 15 << 985605u;
}

void TestColorModel::packAndUnpack() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(quint32, packed);
    QCOMPARE(PackRgb(red, green, blue), packed);
    const RgbColor expected{quint8(red), quint8(green), quint8(blue)};
    QCOMPARE(UnpackColorRef(std::int32_t(packed)), expected);
}

void TestColorModel::unreadablePixelUnpacksToRed() {
    // A value of −1, all bits set, does not unpack by bytes; it gives pure red.
    QCOMPARE(UnpackColorRef(-1), (RgbColor{255, 0, 0}));
}

void TestColorModel::rgbToHls_data() {
    QTest::addColumn<quint32>("color");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("luminance");
    QTest::addColumn<int>("saturation");
    QTest::newRow("white") << PackRgb(255, 255, 255) << 160 << 240 << 0;
    // Greys have no hue, yet they report 160 rather than 0, as white and grey 128 do too.
    QTest::newRow("black") << PackRgb(0, 0, 0) << 160 << 0 << 0;
    QTest::newRow("grey 128") << PackRgb(128, 128, 128) << 160 << 120 << 0;
    // Hues run 0 to 240 around the circle: red 0, yellow 40, green 80, blue 160.
    QTest::newRow("red") << PackRgb(255, 0, 0) << 0 << 120 << 240;
    QTest::newRow("green") << PackRgb(0, 255, 0) << 80 << 120 << 240;
    QTest::newRow("blue") << PackRgb(0, 0, 255) << 160 << 120 << 240;
    QTest::newRow("yellow") << PackRgb(255, 255, 0) << 40 << 120 << 240;
    // Hue 210° · 240/360 = 140. Luminance 104·240/510 ≈ 48.9, which gives 49. Saturation
    // 68·240/104 ≈ 156.9, which gives 157.
    QTest::newRow("18,52,86") << PackRgb(18, 52, 86) << 140 << 49 << 157;
}

void TestColorModel::rgbToHls() {
    QFETCH(quint32, color);
    QFETCH(int, hue);
    QFETCH(int, luminance);
    QFETCH(int, saturation);
    int h = -1, l = -1, s = -1;
    ColorRGBToHLS(color, h, l, s);
    QCOMPARE(h, hue);
    QCOMPARE(l, luminance);
    QCOMPARE(s, saturation);
}

void TestColorModel::hlsToRgbStaysInRangeForAnyInput_data() {
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("luminance");
    QTest::addColumn<int>("saturation");
    QTest::newRow("typed 255s") << 255 << 255 << 255;
    QTest::newRow("negative") << -32768 << -32768 << -32768;
    QTest::newRow("largest 16-bit") << 32767 << 32767 << 32767;
    QTest::newRow("int limits") << INT_MAX << INT_MIN << INT_MAX;
}

void TestColorModel::hlsToRgbStaysInRangeForAnyInput() {
    QFETCH(int, hue);
    QFETCH(int, luminance);
    QFETCH(int, saturation);
    // Whatever the input, even int limits, the result must leave the top byte clear and stay a
    // 24-bit colour.
    QCOMPARE(ColorHLSToRGB(hue, luminance, saturation) & 0xFF000000u, 0u);
}

void TestColorModel::roundTripKeepsEveryGrey() {
    for (int v = 0; v < 256; ++v) {
        const HlsColor hls = ColorRGBToHLS(PackRgb(v, v, v));
        const COLORREF back = ColorHLSToRGB(hls.hue, hls.luminance, hls.saturation);
        // The HLS scale is coarser than 256 greys, so a round trip may move a grey by at most one
        // step.
        QVERIFY2(qAbs(int(back & 0xFF) - v) <= 1, qPrintable(QString::number(v)));
    }
    QCOMPARE(ColorHLSToRGB(160, 240, 0), PackRgb(255, 255, 255));
    QCOMPARE(ColorHLSToRGB(0, 120, 240), PackRgb(255, 0, 0));
}

void TestColorModel::toHex2_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("0") << "0"
                       << "00";
    QTest::newRow("5") << "5"
                       << "05";
    QTest::newRow("10") << "10"
                        << "0A";
    QTest::newRow("160") << "160"
                         << "A0";
    QTest::newRow("255") << "255"
                         << "FF";
    QTest::newRow("three digits kept") << "256"
                                       << "100";
    QTest::newRow("4095") << "4095"
                          << "FFF";
    QTest::newRow("empty") << ""
                           << "00";
    QTest::newRow("not a number") << "abc"
                                  << "00";
    QTest::newRow("number then letters") << "12abc"
                                         << "0C";
    QTest::newRow("leading blanks") << "  15"
                                    << "0F";
    QTest::newRow("half to even down") << "12.5"
                                       << "0C";
    QTest::newRow("half to even up") << "13.5"
                                     << "0E";
    QTest::newRow("negative") << "-1"
                              << "FFFFFFFF";
    QTest::newRow("huge") << "1e300"
                          << "01";
    // A 400-digit number gives 00, the same as text that is not a number.
    QTest::newRow("endless digits") << QString(400, u'9') << "00";
}

void TestColorModel::toHex2() {
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(ToHex2(text), hex);
}

void TestColorModel::whiteRefreshGivesTheDesignedView() {
    MainView view;
    view.Combo1ListIndex = -1;
    HlsColor hls;
    doIt(view, RgbColor{255, 255, 255}, hls);
    const MainView designed = MainView::Designed();
    QCOMPARE(view.dTex, designed.dTex);
    QCOMPARE(view.hTex, designed.hTex);
    QCOMPARE(view.dvigHLabelBackColor, designed.dvigHLabelBackColor);
    // The marker's left edge is 120 + 10·value, so 255 puts all three at 2670.
    QCOMPARE(view.dvizhHLeft, (std::array<int, 3>{2670, 2670, 2670}));
    QCOMPARE(view.PicClr1BackColor, PackRgb(255, 255, 255));
    QCOMPARE(view.Picture3BackColor, PackRgb(255, 255, 255));
    // Luminance 240 puts both markers at the top line, y 110.
    QCOMPARE(view.Label4Top, (std::array<int, 2>{110, 110}));
    QCOMPARE(hls, (HlsColor{160, 240, 0}));
    QCOMPARE(view.luminanceBar.front(), PackRgb(255, 255, 255));
    QCOMPARE(view.luminanceBar.back(), PackRgb(0, 0, 0));
}

void TestColorModel::markers_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("left");
    // Left edge 120 + 10·value: 0 → 120, 1 → 130, 128 → 1400, 255 → 2670.
    QTest::newRow("0") << 0 << 120;
    QTest::newRow("1") << 1 << 130;
    QTest::newRow("128") << 128 << 1400;
    QTest::newRow("255") << 255 << 2670;
}

void TestColorModel::markers() {
    QFETCH(int, value);
    QFETCH(int, left);
    MainView view;
    HlsColor hls;
    // Green is always 0, so its marker stays at 120, while red and blue move in opposite
    // directions.
    doIt(view, RgbColor{quint8(value), 0, quint8(255 - value)}, hls);
    QCOMPARE(view.dvizhHLeft[0], left);
    QCOMPARE(view.dvizhHLeft[1], 120);
    QCOMPARE(view.dvizhHLeft[2], SliderMarkerLeft(255 - value));
    QCOMPARE(view.dvigHLabelBackColor[0], PackRgb(value, 0, 0));
    QCOMPARE(view.dvigHLabelBackColor[2], PackRgb(0, 0, 255 - value));
}

void TestColorModel::luminanceMarkersAt120() {
    MainView view;
    HlsColor hls;
    doIt(view, RgbColor{255, 0, 0}, hls);
    QCOMPARE(hls.luminance, 120);
    QCOMPARE(view.dTex[5], QString("120"));
    // Line y is 110 + 10 per step down from luminance 240: 110 + 120·10 = 1310.
    QCOMPARE(view.Label4Top, (std::array<int, 2>{1310, 1310}));
    // hTex[3] to hTex[5] hold hue, saturation and luminance in hex: 0, 240 and 120.
    QCOMPARE(view.hTex[3], QString("00"));
    QCOMPARE(view.hTex[4], QString("F0"));
    QCOMPARE(view.hTex[5], QString("78"));
}

void TestColorModel::luminanceBarIsDrawnFromTheTexts() {
    // After a luminance drag the hue and saturation boxes may differ from the
    // last conversion; the bar follows the boxes.
    const LuminanceBarColors bar = ComputeLuminanceBar(u"0", u"240");
    // Line i of the bar shows luminance 240 − i, so the bar runs from light at the top to dark at
    // the bottom.
    for (int i = 0; i < kLuminanceLines; ++i) {
        QCOMPARE(bar[i], ColorHLSToRGB(0, 240 - i, 240));
    }
    // Halfway down, at luminance 120, full saturation at hue 0 is pure red.
    QCOMPARE(bar[120], PackRgb(255, 0, 0));
    QCOMPARE(LuminanceLineY(0), 110);
    QCOMPARE(LuminanceLineY(240), 2510);
}

void TestColorModel::luminanceBarSurvivesNonNumericTexts_data() {
    QTest::addColumn<QString>("hue");
    QTest::addColumn<QString>("saturation");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letters") << "x"
                             << "-";
    QTest::newRow("half typed") << "1."
                                << "2556";
    QTest::newRow("huge") << "99999999999"
                          << "-99999999999";
}

void TestColorModel::luminanceBarSurvivesNonNumericTexts() {
    QFETCH(QString, hue);
    QFETCH(QString, saturation);
    const LuminanceBarColors bar = ComputeLuminanceBar(hue, saturation);
    for (COLORREF c : bar) {
        QCOMPARE(c & 0xFF000000u, 0u);
    }
    // When neither text starts with a number, both count as 0, so the bar equals the one for "0"
    // and "0".
    if (LeadingNumber(hue) == std::nullopt && LeadingNumber(saturation) == std::nullopt) {
        QCOMPARE(bar, ComputeLuminanceBar(u"0", u"0"));
    }
}

QTEST_APPLESS_MAIN(TestColorModel)
#include "test_color_model.moc"
