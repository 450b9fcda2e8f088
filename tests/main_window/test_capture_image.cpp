#include "main_window/CaptureImage.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <initializer_list>

// Reading the portal's screenshot file: every PNG layout a portal may write
// comes out as the same 24-bit pixels, anything unreadable as a null image.
namespace {

QImage Rgb888(int width, std::initializer_list<QRgb> pixels) {
    const int height = int(pixels.size()) / width;
    QImage image(width, height, QImage::Format_RGB888);
    int index = 0;
    for (const QRgb pixel : pixels) {
        image.setPixel(index % width, index / width, pixel);
        ++index;
    }
    return image;
}

QByteArray BigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

QByteArray Chunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    return BigEndian32(quint32(data.size())) + body + BigEndian32(Crc32(body));
}

// A PNG put together by hand, for layouts QImage does not write: rawRows are
// the filtered scan lines as the format stores them before compression.
QByteArray HandMadePng(quint32 width, quint32 height, quint8 colourType, bool interlaced,
                       const QByteArray& rawRows) {
    const QByteArray header = BigEndian32(width) + BigEndian32(height) +
                              QByteArray::fromRawData("\x08", 1) + char(colourType) +
                              QByteArray(2, '\0') + char(interlaced ? 1 : 0);
    // qCompress puts the length before a zlib stream, which is what IDAT holds.
    const QByteArray zlibStream = qCompress(rawRows).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n") + Chunk("IHDR", header) + Chunk("IDAT", zlibStream) +
           Chunk("IEND", {});
}

constexpr quint8 kPngRgb = 2;
constexpr QRgb kRed = 0xFFC01020;
constexpr QRgb kGreen = 0xFF20C010;
constexpr QRgb kBlue = 0xFF1020C0;
constexpr QRgb kGrey = 0xFF808080;

// Bit depth and colour type, from the header QImage wrote.
QPair<int, int> PngLayout(const QByteArray& file) {
    return {quint8(file.at(24)), quint8(file.at(25))};
}

} // namespace

class TestCaptureImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pngLayoutsGiveRgb888_data();
    void pngLayoutsGiveRgb888();
    void interlacedPng();
    void otherFormatsGoThroughQt();
    void unreadableGivesNull_data();
    void unreadableGivesNull();

private:
    QString Write(const QString& name, const QByteArray& bytes) const;
    QTemporaryDir m_dir;
};

void TestCaptureImage::initTestCase() {
    QVERIFY(m_dir.isValid());
}

QString TestCaptureImage::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = m_dir.filePath(name);
    if (!WriteBytes(path, bytes)) {
        qFatal("cannot write a test file");
    }
    return path;
}

void TestCaptureImage::pngLayoutsGiveRgb888_data() {
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<QImage>("expected");

    const QImage rgb = Rgb888(3, {kRed, kGreen, kBlue, kGrey, 0xFF000000, 0xFFFFFFFF});
    QTest::newRow("rgb") << rgb.convertToFormat(QImage::Format_RGB32) << 8 << 2 << rgb;

    // Screenshots are opaque; where a file still carries alpha the colour is
    // kept as it is, as QImage keeps it converting to an opaque format.
    QImage rgba(3, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, kRed);
    rgba.setPixel(1, 0, 0x8020C010);
    rgba.setPixel(2, 0, 0x001020C0);
    QTest::newRow("rgba") << rgba << 8 << 6 << Rgb888(3, {kRed, kGreen, kBlue});

    QImage palette(2, 2, QImage::Format_Indexed8);
    palette.setColorTable({kRed, kGreen, kBlue});
    palette.setPixel(0, 0, 2);
    palette.setPixel(1, 0, 0);
    palette.setPixel(0, 1, 1);
    palette.setPixel(1, 1, 2);
    QTest::newRow("palette") << palette << 8 << 3 << Rgb888(2, {kBlue, kRed, kGreen, kBlue});

    QImage oneBit(9, 1, QImage::Format_Mono);
    oneBit.setColorTable({kRed, kBlue});
    oneBit.fill(0);
    oneBit.setPixel(1, 0, 1);
    oneBit.setPixel(8, 0, 1);
    QTest::newRow("one-bit palette")
        << oneBit << 1 << 3 << Rgb888(9, {kRed, kBlue, kRed, kRed, kRed, kRed, kRed, kRed, kBlue});

    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.setPixel(0, 0, qRgb(0x12, 0x12, 0x12));
    grey.setPixel(1, 0, qRgb(0xEE, 0xEE, 0xEE));
    QTest::newRow("grey") << grey << 8 << 0 << Rgb888(2, {0xFF121212, 0xFFEEEEEE});

    // Levels a 16-bit file can hold exactly in 8 bits (n * 257), so that any
    // rounding to 8 bits gives the same pixels.
    QImage grey16(3, 1, QImage::Format_Grayscale16);
    auto* greyLevels = reinterpret_cast<quint16*>(grey16.scanLine(0));
    greyLevels[0] = 0x1212;
    greyLevels[1] = 0xABAB;
    greyLevels[2] = 0xFFFF;
    QTest::newRow("16-bit grey") << grey16 << 16 << 0
                                 << Rgb888(3, {0xFF121212, 0xFFABABAB, 0xFFFFFFFF});

    QImage rgba64(2, 1, QImage::Format_RGBA64);
    rgba64.setPixelColor(0, 0, QColor::fromRgba64(0x1212, 0x3434, 0x5656, 0xFFFF));
    rgba64.setPixelColor(1, 0, QColor::fromRgba64(0xFFFF, 0x0000, 0x8080, 0xFFFF));
    QTest::newRow("16-bit rgba") << rgba64 << 16 << 6 << Rgb888(2, {0xFF123456, 0xFFFF0080});
}

void TestCaptureImage::pngLayoutsGiveRgb888() {
    QFETCH(QImage, source);
    QFETCH(int, bitDepth);
    QFETCH(int, colourType);
    QFETCH(QImage, expected);
    const QString path = m_dir.filePath(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
    QVERIFY(source.save(path, "PNG"));
    // The row tests nothing unless QImage wrote the layout it is named after.
    const std::optional<QByteArray> file = ReadBytes(path);
    QVERIFY(file);
    QCOMPARE(PngLayout(*file), qMakePair(bitDepth, colourType));

    const QImage loaded = LoadCaptureImage(path);
    QCOMPARE(loaded.format(), QImage::Format_RGB888);
    QCOMPARE(loaded, expected);
}

void TestCaptureImage::interlacedPng() {
    // A 2x2 image stores its pixels in three of the seven interlace passes:
    // (0,0) in the first, (1,0) in the sixth, the lower row in the seventh.
    const QByteArray passes = QByteArray::fromHex("00"
                                                  "C01020"
                                                  "00"
                                                  "20C010"
                                                  "00"
                                                  "1020C0"
                                                  "808080");
    const QString path =
        Write(QStringLiteral("interlaced.png"), HandMadePng(2, 2, kPngRgb, true, passes));
    QCOMPARE(LoadCaptureImage(path), Rgb888(2, {kRed, kGreen, kBlue, kGrey}));
}

void TestCaptureImage::otherFormatsGoThroughQt() {
    const QImage source = Rgb888(2, {kRed, kGreen, kBlue, kGrey});
    // A name without the format's extension: the content decides.
    const QString path = m_dir.filePath(QStringLiteral("bitmap.png"));
    QVERIFY(source.save(path, "BMP"));
    const QImage loaded = LoadCaptureImage(path);
    QCOMPARE(loaded.format(), QImage::Format_RGB888);
    QCOMPARE(loaded, source);
}

void TestCaptureImage::unreadableGivesNull_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.png"));
    QTest::newRow("a directory") << m_dir.path();
    QTest::newRow("empty") << Write(QStringLiteral("empty.png"), {});
    QTest::newRow("garbage") << Write(QStringLiteral("garbage.png"),
                                      QByteArray("not an image at all, only some bytes"));

    const QByteArray rows = QByteArray::fromHex("00C01020"
                                                "20C010"
                                                "00"
                                                "1020C0"
                                                "808080");
    const QByteArray whole = HandMadePng(2, 2, kPngRgb, false, rows);
    QTest::newRow("png without its end")
        << Write(QStringLiteral("truncated.png"), whole.left(whole.size() - 20));
    QTest::newRow("png with only a signature")
        << Write(QStringLiteral("signature.png"), whole.left(8));
    QTest::newRow("png of a forged size")
        << Write(QStringLiteral("huge.png"), HandMadePng(40000, 40000, kPngRgb, false, rows));
    QTest::newRow("png with a corrupt checksum")
        << Write(QStringLiteral("checksum.png"), QByteArray(whole).replace(29, 1, "\x7f"));
}

void TestCaptureImage::unreadableGivesNull() {
    QFETCH(QString, path);
    QVERIFY(LoadCaptureImage(path).isNull());
}

QTEST_MAIN(TestCaptureImage)
#include "test_capture_image.moc"
