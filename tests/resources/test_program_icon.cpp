#include "resources/ProgramIcon.h"
#include "resources/ProgramIconArt.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

// The icon the program shows is compiled in as pixels: at every size it must
// be the drawing itself, not an empty square or a scaled neighbour.
class TestProgramIcon : public QObject {
    Q_OBJECT
private slots:
    void eachSizeIsTheDrawing_data();
    void eachSizeIsTheDrawing();
};

void TestProgramIcon::eachSizeIsTheDrawing_data() {
    QTest::addColumn<int>("size");
    for (int size : kProgramIconSizes) {
        QTest::newRow(qPrintable(QString::number(size))) << size;
    }
}

void TestProgramIcon::eachSizeIsTheDrawing() {
    QFETCH(int, size);
    const QIcon icon = ProgramIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image =
        icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image, ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32));
    // Rounded card: the corners are see-through, the middle of each quadrant
    // shows its colour (red top left, green bottom right).
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    const QRgb topLeft = image.pixel(size * 3 / 10, size * 3 / 10);
    QVERIFY2(qRed(topLeft) > 180 && qGreen(topLeft) < 120 && qBlue(topLeft) < 120,
             qPrintable(QString::number(topLeft, 16)));
    const QRgb bottomRight = image.pixel(size * 7 / 10, size * 7 / 10);
    QVERIFY2(qGreen(bottomRight) > 120 && qRed(bottomRight) < 120 && qBlue(bottomRight) < 120,
             qPrintable(QString::number(bottomRight, 16)));
}

QTEST_MAIN(TestProgramIcon)
#include "test_program_icon.moc"
