// Reads a screenshot of the main window's client area and tells, for every
// value box, how many background columns lie between its letter and its value.
// Needs nothing from the program but its look: the value boxes are the white
// boxes of one size, their letters stand left of them on the frame's grey. So
// it can judge a window drawn by an installed package on another system.
//
// Usage: value_box_gaps SHOT.png
// Prints one line per box; exits 0 when all twelve boxes are found and each
// letter stands apart from its value, 1 otherwise, 2 on bad usage. Apart means
// a blank of kMinGap columns at least, and two more than the widest blank
// between the value's own characters: a narrower one reads as "H160", one word.

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// 375 × 195 twips at 15 twips a pixel, with a pixel to spare either way for
// rounding at other scales.
constexpr int kBoxWidth = 25;
constexpr int kBoxHeight = 13;
constexpr int kBoxSlack = 1;
constexpr int kValueBoxCount = 12;
constexpr int kMinGap = 3;
constexpr int kGapOverInnerGap = 2;
// How far left of its box a letter may end.
constexpr int kLetterReach = 12;
// Channel difference from the background that counts as ink; smaller ones are
// the faint rims of anti-aliasing.
constexpr int kInkThreshold = 48;

bool IsWhite(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

bool IsInk(QRgb pixel, QRgb background) {
    return std::abs(qRed(pixel) - qRed(background)) > kInkThreshold ||
           std::abs(qGreen(pixel) - qGreen(background)) > kInkThreshold ||
           std::abs(qBlue(pixel) - qBlue(background)) > kInkThreshold;
}

// The bounding box of the 4-connected white region at start; marks it seen.
QRect WhiteRegion(const QImage& image, QPoint start, QList<bool>& seen) {
    QRect bounds(start, start);
    QList<QPoint> pending{start};
    seen[start.y() * image.width() + start.x()] = true;
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        bounds |= QRect(p, p);
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = p + step;
            if (!image.rect().contains(next)) {
                continue;
            }
            const qsizetype index = qsizetype(next.y()) * image.width() + next.x();
            if (!seen[index] && IsWhite(image.pixel(next))) {
                seen[index] = true;
                pending.append(next);
            }
        }
    }
    return bounds;
}

bool HasValueBoxSize(const QRect& region) {
    return std::abs(region.width() - kBoxWidth) <= kBoxSlack &&
           std::abs(region.height() - kBoxHeight) <= kBoxSlack;
}

// White regions of a value box's size, top to bottom, left to right. The text
// inside a box leaves its white region whole, as it never touches the rim.
QList<QRect> ValueBoxes(const QImage& image) {
    QList<bool> seen(qsizetype(image.width()) * image.height(), false);
    QList<QRect> boxes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!seen[qsizetype(y) * image.width() + x] && IsWhite(image.pixel(x, y))) {
                const QRect region = WhiteRegion(image, QPoint(x, y), seen);
                if (HasValueBoxSize(region)) {
                    boxes.append(region);
                }
            }
        }
    }
    return boxes;
}

bool ColumnHasInk(const QImage& image, int x, int top, int bottom, QRgb background) {
    for (int y = top; y <= bottom; ++y) {
        if (IsInk(image.pixel(x, y), background)) {
            return true;
        }
    }
    return false;
}

struct ValueInk {
    int first = -1;   // column of the value's first ink
    int widestGap = 0; // the most blank columns between two of its characters
};

std::optional<ValueInk> ValueColumns(const QImage& image, const QRect& box) {
    ValueInk ink;
    int lastInk = -1;
    for (int x = box.left(); x <= box.right(); ++x) {
        if (!ColumnHasInk(image, x, box.top(), box.bottom(), qRgb(255, 255, 255))) {
            continue;
        }
        if (lastInk < 0) {
            ink.first = x;
        } else {
            ink.widestGap = std::max(ink.widestGap, x - lastInk - 1);
        }
        lastInk = x;
    }
    if (lastInk < 0) {
        return std::nullopt;
    }
    return ink;
}

// The right-most column of the letter, on the frame's colour just left of the box.
std::optional<int> LastLetterColumn(const QImage& image, const QRect& box) {
    const int right = box.left() - 1;
    if (right < 0) {
        return std::nullopt;
    }
    const QRgb background = image.pixel(right, box.top());
    for (int x = right; x >= std::max(0, right - kLetterReach); --x) {
        if (ColumnHasInk(image, x, box.top(), box.bottom(), background)) {
            return x;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: value_box_gaps SHOT.png\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "value_box_gaps: cannot read %s\n", argv[1]);
        return 2;
    }

    const QList<QRect> boxes = ValueBoxes(image);
    bool fine = boxes.size() == kValueBoxCount;
    std::printf("%d value boxes (expected %d)\n", int(boxes.size()), kValueBoxCount);
    for (const QRect& box : boxes) {
        const auto letter = LastLetterColumn(image, box);
        const auto value = ValueColumns(image, box);
        if (!letter || !value) {
            std::printf("box at %d,%d: %s\n", box.x(), box.y(), letter ? "no value" : "no letter");
            fine = false;
            continue;
        }
        const int gap = value->first - *letter - 1;
        std::printf("box at %d,%d: letter ends at %d, value starts at %d, gap %d, "
                    "widest gap inside the value %d\n",
                    box.x(), box.y(), *letter, value->first, gap, value->widestGap);
        fine = fine && gap >= kMinGap && gap >= value->widestGap + kGapOverInnerGap;
    }
    return fine ? 0 : 1;
}
