#include "ProgramIcon.h"

#include <QFile>
#include <QImage>
#include <QTest>

// The icon reaches the program through the static resources library: every
// size must be there and be the drawing, not an empty square.
class TestProgramIcon : public QObject {
    Q_OBJECT
private slots:
    void eachSizeIsInTheResources_data();
    void eachSizeIsInTheResources();
    void iconOffersEverySize();
    void scalableDrawingIsInTheResources();
};

void TestProgramIcon::eachSizeIsInTheResources_data() {
    QTest::addColumn<int>("size");
    for (int size : kProgramIconSizes) {
        QTest::newRow(qPrintable(QString::number(size))) << size;
    }
}

void TestProgramIcon::eachSizeIsInTheResources() {
    QFETCH(int, size);
    QImage image(ProgramIconPath(size));
    QVERIFY2(!image.isNull(), qPrintable(ProgramIconPath(size)));
    QCOMPARE(image.size(), QSize(size, size));
    image = image.convertToFormat(QImage::Format_ARGB32);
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

void TestProgramIcon::iconOffersEverySize() {
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : kProgramIconSizes) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
}

void TestProgramIcon::scalableDrawingIsInTheResources() {
    QFile svg(QStringLiteral(":/icons/tintel.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
}

QTEST_MAIN(TestProgramIcon)
#include "test_program_icon.moc"
