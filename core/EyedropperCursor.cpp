#include "core/EyedropperCursor.h"

#include <array>

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The bulb's rows from its top: the outline's outer columns, white between
// them; the first and last rows are outline only.
struct BulbRow {
    int row;
    int left;
    int right;
};
constexpr std::array<BulbRow, 9> kBulb{{{23, 23, 25},
                                        {24, 23, 26},
                                        {25, 23, 27},
                                        {26, 24, 28},
                                        {27, 25, 29},
                                        {28, 26, 30},
                                        {29, 27, 31},
                                        {30, 28, 31},
                                        {31, 29, 30}}};

// Arms of four dots on each side of a three-pixel gap, so the picked pixel
// itself stays visible. The dots alternate so the cross shows on any
// background: black at the outer ends, white next to the gap.
void DrawDottedCross(QImage& image, QPoint centre) {
    for (int offset : {-5, -4, -3, -2, 2, 3, 4, 5}) {
        const QRgb colour = offset % 2 == 0 ? kWhite : kBlack;
        image.setPixel(centre.x() + offset, centre.y(), colour);
        image.setPixel(centre.x(), centre.y() + offset, colour);
    }
}

void DrawTube(QImage& image) {
    for (int i = 7; i <= 22; ++i) {
        image.setPixel(i, i, kBlack);
    }
}

void DrawBulb(QImage& image) {
    const int top = kBulb.front().row;
    const int bottom = kBulb.back().row;
    for (const BulbRow& line : kBulb) {
        const bool outlineOnly = line.row == top || line.row == bottom;
        for (int x = line.left; x <= line.right; ++x) {
            const bool edge = x == line.left || x == line.right;
            image.setPixel(x, line.row, outlineOnly || edge ? kBlack : kWhite);
        }
    }
}

// A mono image whose set pixels are those the test picks out of the cursor.
template <typename Test> QImage MonoImageOf(Test isSet) {
    const QImage cursor = EyedropperCursor::image();
    QImage mono(cursor.size(), QImage::Format_MonoLSB);
    // QBitmap's convention: index 0 is Qt::color0 (white), index 1 Qt::color1 (black).
    mono.setColorTable({kWhite, kBlack});
    for (int y = 0; y < cursor.height(); ++y) {
        for (int x = 0; x < cursor.width(); ++x) {
            mono.setPixel(x, y, isSet(cursor.pixel(x, y)) ? 1 : 0);
        }
    }
    return mono;
}

} // namespace

QImage EyedropperCursor::image() {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    DrawDottedCross(image, hotSpot());
    DrawTube(image);
    DrawBulb(image);
    return image;
}

QBitmap EyedropperCursor::bitmap() {
    return QBitmap::fromImage(MonoImageOf([](QRgb pixel) { return pixel == kBlack; }));
}

QBitmap EyedropperCursor::mask() {
    return QBitmap::fromImage(MonoImageOf([](QRgb pixel) { return qAlpha(pixel) != 0; }));
}
