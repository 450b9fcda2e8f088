/*
 * Pins every pixel of the eyedropper cursor: a 32×32 ARGB image with its hot spot at 5,5. Around a
 * transparent gap there is a cross of alternating black and white dots, then a black diagonal,
 * then a bulb with a black outline and white filling. Each listed point must have its colour, the
 * 70 listed points must be exactly the opaque pixels with no partial alpha, and the bitmap and
 * mask pair must encode the same picture.
 */
#include "core/EyedropperCursor.h"

#include <QSet>
#include <QTest>

// The pointer's pixels as the drawing calls for them, written out one by one.
class TestEyedropperCursor : public QObject {
    Q_OBJECT
private slots:
    void sizeAndHotSpot();
    void listedPixels_data();
    void listedPixels();
    void nothingElseIsOpaque();
    void bitmapPairMatchesImage();
};

namespace {

using Points = QList<QPoint>;

// Runs of one row, first to last column.
Points Run(int row, int first, int last) {
    // Both ends are inclusive, so Run(23, 23, 25) gives three points.
    Points points;
    for (int x = first; x <= last; ++x) {
        points << QPoint(x, row);
    }
    return points;
}

// Along each arm the dots alternate: black at 0 and 2 pixels from the edge and at 8 and 10, white
// at 1, 3, 7 and 9. Columns and rows 4 to 6 stay clear around the hot spot.
const Points kCrossBlack{{5, 0}, {5, 2}, {0, 5}, {2, 5}, {8, 5}, {10, 5}, {5, 8}, {5, 10}};
const Points kCrossWhite{{5, 1}, {5, 3}, {1, 5}, {3, 5}, {7, 5}, {9, 5}, {5, 7}, {5, 9}};

Points Diagonal() {
    Points points;
    // Sixteen points, from 7,7 through 22,22.
    for (int i = 7; i <= 22; ++i) {
        points << QPoint(i, i);
    }
    return points;
}

Points BulbBlack() {
    // 3 + 14 + 2 = 19 outline points.
    return Run(23, 23, 25) +
           Points{{23, 24}, {26, 24}, {23, 25}, {27, 25}, {24, 26}, {28, 26}, {25, 27},
                  {29, 27}, {26, 28}, {30, 28}, {27, 29}, {31, 29}, {28, 30}, {31, 30}} +
           Run(31, 29, 30);
}

Points BulbWhite() {
    // 2 + 3 + 3 + 3 + 3 + 3 + 2 = 19 filling points.
    return Run(24, 24, 25) + Run(25, 24, 26) + Run(26, 25, 27) + Run(27, 26, 28) + Run(28, 27, 29) +
           Run(29, 28, 30) + Run(30, 29, 30);
}

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

Points AllListed() {
    return kCrossBlack + kCrossWhite + Diagonal() + BulbBlack() + BulbWhite();
}

} // namespace

void TestEyedropperCursor::sizeAndHotSpot() {
    const QImage image = EyedropperCursor::image();
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(EyedropperCursor::hotSpot(), QPoint(5, 5));
    // The gap leaves the picked pixel itself visible.
    for (const QPoint& gap :
         {QPoint(5, 5), QPoint(4, 5), QPoint(6, 5), QPoint(5, 4), QPoint(5, 6)}) {
        QCOMPARE(qAlpha(image.pixel(gap)), 0);
    }
}

void TestEyedropperCursor::listedPixels_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("cross, black dots") << kCrossBlack << kBlack;
    QTest::newRow("cross, white dots") << kCrossWhite << kWhite;
    QTest::newRow("diagonal 7,7 to 22,22") << Diagonal() << kBlack;
    QTest::newRow("bulb outline") << BulbBlack() << kBlack;
    QTest::newRow("bulb filling") << BulbWhite() << kWhite;
}

void TestEyedropperCursor::listedPixels() {
    QFETCH(Points, points);
    QFETCH(QRgb, colour);
    const QImage image = EyedropperCursor::image();
    for (const QPoint& p : points) {
        QVERIFY2(image.pixel(p) == colour,
                 qPrintable(QStringLiteral("(%1,%2) is %3")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(image.pixel(p), 8, 16, QLatin1Char('0'))));
    }
}

void TestEyedropperCursor::nothingElseIsOpaque() {
    const Points listed = AllListed();
    // 8 + 8 + 16 + 19 + 19 = 70, so no point appears in two lists.
    QCOMPARE(QSet<QPoint>(listed.begin(), listed.end()).size(), 70);
    const QImage image = EyedropperCursor::image();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            QVERIFY2(alpha == 0 || alpha == 255, "half-transparent pixel");
            opaque += alpha == 255 ? 1 : 0;
        }
    }
    // listedPixels already shows the 70 listed points are opaque, so matching this count leaves no
    // other opaque pixel.
    QCOMPARE(opaque, 70);
}

// QCursor(bitmap, mask): bit set in both is black, mask only is white, neither transparent.
void TestEyedropperCursor::bitmapPairMatchesImage() {
    const QImage image = EyedropperCursor::image();
    const QImage bitmap =
        EyedropperCursor::bitmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage mask = EyedropperCursor::mask().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(bitmap.size(), image.size());
    QCOMPARE(mask.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Converted to RGB32, a set bit reads as black, so comparing with kBlack reads the
            // bit.
            const bool bitSet = bitmap.pixel(x, y) == kBlack;
            const bool maskSet = mask.pixel(x, y) == kBlack;
            const QString where = QStringLiteral("%1,%2").arg(x).arg(y);
            QVERIFY2(maskSet == (qAlpha(pixel) == 255), qPrintable(where));
            QVERIFY2(bitSet == (pixel == kBlack), qPrintable(where));
        }
    }
}

QTEST_MAIN(TestEyedropperCursor)
#include "test_eyedropper_cursor.moc"
