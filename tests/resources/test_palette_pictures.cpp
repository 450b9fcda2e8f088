/*
 * Checks the three palette pictures that PalettePicture builds from a stored number: their sizes
 * and pixel format, sample pixels worked out by hand, and each whole picture against its colour
 * rule recomputed here. Base (101) is an HLS field of hue across and saturation down, WebSafe
 * (102) a grid of uniform cells, and Additional (103) two crossed linear ramps.
 * PalettePictureNumber must send every number other than 101 to 103 to Base, and PalettePicture
 * must give the same image for a stored number as for the number it maps to.
 */
#include "core/PalettePictures.h"

#include <QSet>
#include <QTest>

class TestPalettePictures : public QObject {
    Q_OBJECT
private slots:
    void sizeAndFormat_data();
    void sizeAndFormat();
    void pixels_data();
    void pixels();
    void storedNumberSelectsPicture_data();
    void storedNumberSelectsPicture();
    void baseFollowsTheHlsRule();
    void webSafeCellsAreUniformAndFollowTheLayout();
    void webSafeShowsEach216ColourOnce();
    void additionalFollowsItsRoundedRamps();
};

namespace {

// Formats a pixel as "r,g,b" without alpha, so a failing comparison prints readable channels;
// pixels() checks alpha on its own.
QString Rgb(QRgb pixel) {
    return QStringLiteral("%1,%2,%3").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// The six channel levels of the WebSafe grid, all multiples of 51; each channel of a cell picks
// one of them by index.
constexpr int kLevels[6] = {0, 51, 102, 153, 204, 255};

} // namespace

void TestPalettePictures::sizeAndFormat_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    // Base is two rows taller than the other two pictures: 74 rows against 72.
    QTest::newRow("101 Base") << 101 << QSize(90, 74);
    QTest::newRow("102 WebSafe") << 102 << QSize(90, 72);
    QTest::newRow("103 Additional") << 103 << QSize(90, 72);
    // Numbers outside 101 to 103 give the Base picture, so they must also have its 90 by 74 size.
    QTest::newRow("104 falls back to Base") << 104 << QSize(90, 74);
    QTest::newRow("0 falls back to Base") << 0 << QSize(90, 74);
}

void TestPalettePictures::sizeAndFormat() {
    QFETCH(int, number);
    QFETCH(QSize, size);
    const QImage picture = PalettePicture(number);
    QCOMPARE(picture.size(), size);
    // RGB32 stores no alpha, so every pixel read back has alpha 255, which pixels() relies on.
    QCOMPARE(picture.format(), QImage::Format_RGB32);
}

// Expected values worked out from the colour rules by hand / exact fractions,
// not by the code under test.
void TestPalettePictures::pixels_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("rgb");

    // Row 0 is full saturation, and at 4 degrees per column the primaries and secondaries fall
    // every 15 columns: 0, 60, 120, 180, 240 and 300 degrees.
    QTest::newRow("101 col 0 row 0 red") << 101 << QPoint(0, 0) << "255,0,0";
    QTest::newRow("101 col 15 yellow") << 101 << QPoint(15, 0) << "255,255,0";
    QTest::newRow("101 col 30 green") << 101 << QPoint(30, 0) << "0,255,0";
    QTest::newRow("101 col 45 cyan") << 101 << QPoint(45, 0) << "0,255,255";
    QTest::newRow("101 col 60 blue") << 101 << QPoint(60, 0) << "0,0,255";
    QTest::newRow("101 col 75 magenta") << 101 << QPoint(75, 0) << "255,0,255";
    // Hue 28: red sees 148 degrees and stays at 255, while green climbs 28/60 of the way up,
    // 255*28/60 = 119.
    QTest::newRow("101 col 7 hue 28 deg") << 101 << QPoint(7, 0) << "255,119,0";
    // Hue 356: green is past 240 and sits at 0, while blue sees 236 degrees and is 4/60 up,
    // 255*4/60 = 17.
    QTest::newRow("101 col 89 row 0") << 101 << QPoint(89, 0) << "255,0,17";
    // Row 73 has saturation 8/240 = 1/30, so the high level is 255*31/60 = 131.75 and the low
    // 255*29/60 = 123.25, which round to 132 and 123.
    QTest::newRow("101 col 0 row 73 near grey") << 101 << QPoint(0, 73) << "132,123,123";
    QTest::newRow("101 col 89 row 73") << 101 << QPoint(89, 73) << "132,123,124";
    QTest::newRow("101 col 33 row 73") << 101 << QPoint(33, 73) << "123,132,125";
    QTest::newRow("101 col 44 row 36") << 101 << QPoint(44, 36) << "61,194,185";
    QTest::newRow("101 col 20 row 50") << 101 << QPoint(20, 50) << "142,171,84";
    QTest::newRow("101 col 67 row 10") << 101 << QPoint(67, 10) << "120,17,238";

    QTest::newRow("102 top left black") << 102 << QPoint(0, 0) << "0,0,0";
    // Cells are 5 pixels wide, so x = 89 is cell column 17: green takes level index 17/6 = 2 (102)
    // and blue 17%6 = 5 (255).
    QTest::newRow("102 top right") << 102 << QPoint(89, 0) << "0,102,255";
    QTest::newRow("102 bottom left") << 102 << QPoint(0, 71) << "255,153,0";
    QTest::newRow("102 bottom right white") << 102 << QPoint(89, 71) << "255,255,255";
    // x = 25 is cell column 5, the last blue level; x = 30 starts column 6, where blue wraps to 0
    // and green steps up to 51.
    QTest::newRow("102 cell c5 r0") << 102 << QPoint(25, 0) << "0,0,255";
    QTest::newRow("102 cell c6 r0") << 102 << QPoint(30, 0) << "0,51,0";
    // y = 36 is cell row 6, so red wraps to 0 and green jumps three levels, to 153, for the lower
    // half.
    QTest::newRow("102 cell c0 r6") << 102 << QPoint(0, 36) << "0,153,0";

    // Red falls from 251 to 8 across the columns, green rises from 7 to 250 down the rows, and
    // blue is 255 minus red.
    QTest::newRow("103 top left red") << 103 << QPoint(0, 0) << "251,7,4";
    QTest::newRow("103 top right blue") << 103 << QPoint(89, 0) << "8,7,247";
    QTest::newRow("103 bottom left yellow") << 103 << QPoint(0, 71) << "251,250,4";
    QTest::newRow("103 bottom right cyan") << 103 << QPoint(89, 71) << "8,250,247";
    // At 44,35 red is 251 - 243*44/89 = 130.87 and green is 7 + 243*35/71 = 126.79, so they round
    // to 131 and 127, and blue is 255 - 131 = 124.
    QTest::newRow("103 middle") << 103 << QPoint(44, 35) << "131,127,124";
}

void TestPalettePictures::pixels() {
    QFETCH(int, number);
    QFETCH(QPoint, at);
    QFETCH(QString, rgb);
    const QImage picture = PalettePicture(number);
    QCOMPARE(Rgb(picture.pixel(at)), rgb);
    QCOMPARE(qAlpha(picture.pixel(at)), 255);
}

void TestPalettePictures::storedNumberSelectsPicture_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("number");
    QTest::newRow("101") << 101 << 101;
    QTest::newRow("102") << 102 << 102;
    QTest::newRow("103") << 103 << 103;
    // Every number but 101, 102 and 103 maps to 101, tried out to both ends of the signed 16-bit
    // range.
    QTest::newRow("100") << 100 << 101;
    QTest::newRow("104") << 104 << 101;
    QTest::newRow("0") << 0 << 101;
    QTest::newRow("-1") << -1 << 101;
    QTest::newRow("32767") << 32767 << 101;
    QTest::newRow("-32768") << -32768 << 101;
}

void TestPalettePictures::storedNumberSelectsPicture() {
    QFETCH(int, stored);
    QFETCH(int, number);
    QCOMPARE(PalettePictureNumber(stored), number);
    // Compares whole images, so a fallback must draw the very Base picture and not just report its
    // number.
    QCOMPARE(PalettePicture(stored), PalettePicture(number));
}

// The textbook conversion at lightness 1/2, worked out per pixel in long
// double: each byte must be the nearest to the exact value.
void TestPalettePictures::baseFollowsTheHlsRule() {
    // Wraps the hue into 0 to 360 once, then ramps up over the first 60 degrees, holds m2 to 180,
    // ramps down to 240 and holds m1 after that; a single wrap is enough because the hues passed
    // in run only from -120 to 476.
    const auto channel = [](long double m1, long double m2, long double hue) {
        hue = hue < 0 ? hue + 360 : (hue >= 360 ? hue - 360 : hue);
        if (hue < 60) {
            return m1 + (m2 - m1) * hue / 60;
        }
        if (hue < 180) {
            return m2;
        }
        if (hue < 240) {
            return m1 + (m2 - m1) * (240 - hue) / 60;
        }
        return m1;
    };
    const QImage picture = PalettePicture(101);
    for (int y = 0; y < picture.height(); ++y) {
        // Saturation falls linearly from 1 at row 0 to 8/240 at row 73; lightness is fixed at 1/2,
        // so m2 = (1+s)/2 and m1 = 1 - m2.
        const long double s = (240.0L - 232.0L * y / 73.0L) / 240.0L;
        const long double m2 = 0.5L * (1 + s);
        const long double m1 = 1 - m2;
        for (int x = 0; x < picture.width(); ++x) {
            const long double hue = 4.0L * x;
            const QRgb pixel = picture.pixel(x, y);
            // Red reads the hue 120 degrees ahead and blue 120 degrees behind; at x = 0 red gets
            // m2 and the other two get m1, so row 0 starts pure red.
            const long double red = 255 * channel(m1, m2, hue + 120);
            const long double green = 255 * channel(m1, m2, hue);
            const long double blue = 255 * channel(m1, m2, hue - 120);
            // A byte passes only when it lies within 0.5 of the exact value, that is, when it is
            // the nearest byte.
            QVERIFY2(qAbs(qRed(pixel) - red) < 0.5L && qAbs(qGreen(pixel) - green) < 0.5L &&
                         qAbs(qBlue(pixel) - blue) < 0.5L,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(Rgb(pixel))));
        }
    }
}

void TestPalettePictures::webSafeCellsAreUniformAndFollowTheLayout() {
    const QImage picture = PalettePicture(102);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Each cell is 5 by 6 pixels, so the 90 by 72 picture holds 18 by 12 = 216 cells.
            const int c = x / 5;
            const int r = y / 6;
            // Red cycles with the cell row and blue with the cell column; green takes the column's
            // third (c/6, from 0 to 2) plus 3 in the lower six rows, so its index runs from 0 to
            // 5.
            const QRgb expected =
                qRgb(kLevels[r % 6], kLevels[c / 6 + 3 * (r / 6)], kLevels[c % 6]);
            if (picture.pixel(x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, cell %4,%5 wants %6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(Rgb(picture.pixel(x, y)))
                                     .arg(c)
                                     .arg(r)
                                     .arg(Rgb(expected))));
            }
        }
    }
}

void TestPalettePictures::webSafeShowsEach216ColourOnce() {
    const QImage picture = PalettePicture(102);
    QSet<QRgb> colours;
    // Samples only the top-left pixel of each cell, 216 in all; with every channel a multiple of
    // 51 and 216 distinct values, each level combination appears exactly once.
    for (int y = 0; y < picture.height(); y += 6) {
        for (int x = 0; x < picture.width(); x += 5) {
            const QRgb pixel = picture.pixel(x, y);
            for (int channel : {qRed(pixel), qGreen(pixel), qBlue(pixel)}) {
                QVERIFY2(channel % 51 == 0, qPrintable(Rgb(pixel)));
            }
            colours.insert(pixel);
        }
    }
    QCOMPARE(colours.size(), 216);
}

void TestPalettePictures::additionalFollowsItsRoundedRamps() {
    const QImage picture = PalettePicture(103);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Red and green must round to the nearest byte of these exact ramps, while blue must
            // equal exactly 255 minus the rounded red.
            const double red = 251.0 - 243.0 * x / 89.0;
            const double green = 7.0 + 243.0 * y / 71.0;
            QVERIFY2(qAbs(qRed(pixel) - red) < 0.5 && qAbs(qGreen(pixel) - green) < 0.5 &&
                         qBlue(pixel) == 255 - qRed(pixel),
                     qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(Rgb(pixel))));
        }
    }
}

QTEST_GUILESS_MAIN(TestPalettePictures)
#include "test_palette_pictures.moc"
