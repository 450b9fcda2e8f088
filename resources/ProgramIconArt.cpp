#include "resources/ProgramIconArt.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kOutline(0x26, 0x32, 0x38);
const QColor kRed(0xE5, 0x39, 0x35);
const QColor kYellow(0xFD, 0xD8, 0x35);
const QColor kBlue(0x1E, 0x88, 0xE5);
const QColor kGreen(0x43, 0xA0, 0x47);
const QColor kGlass(0xFF, 0xFF, 0xFF);
const QColor kLiquid(0xE5, 0x39, 0x35);

// The eyedropper, lying along the x axis (y = 64) before it is turned 45
// degrees: tip at the left, rubber bulb at the right.
constexpr qreal kAxis = 64;

// A tube along the axis: pointed at `tip`, full width from `shoulder` on,
// square at `end`. The glass and the liquid in it are such tubes.
QPainterPath PointedTube(qreal tip, qreal shoulder, qreal end, qreal halfWidth) {
    QPainterPath path;
    path.moveTo(tip, kAxis);
    path.lineTo(shoulder, kAxis - halfWidth);
    path.lineTo(end, kAxis - halfWidth);
    path.lineTo(end, kAxis + halfWidth);
    path.lineTo(shoulder, kAxis + halfWidth);
    path.closeSubpath();
    return path;
}

// The collar at x 80 to 94 and the rounded bulb from x 90 on, as one outline.
QPainterPath CollarAndBulb(qreal collarHalfWidth, qreal bulbLength, qreal bulbHalfWidth) {
    QPainterPath path;
    path.addRoundedRect(QRectF(80, kAxis - collarHalfWidth, 14, 2 * collarHalfWidth), 3, 3);
    path.addRoundedRect(QRectF(90, kAxis - bulbHalfWidth, bulbLength, 2 * bulbHalfWidth),
                        bulbHalfWidth, bulbHalfWidth);
    return path.simplified();
}

// The card: four colours, the quarters of `colours`, clipped to its rounded
// outline, and the outline over them.
void PaintCard(QPainter& painter, const QRectF& card, qreal radius, qreal outlineWidth,
               const QRectF& colours) {
    QPainterPath outline;
    outline.addRoundedRect(card, radius, radius);
    painter.save();
    painter.setClipPath(outline);
    const QPointF centre = colours.center();
    painter.fillRect(QRectF(colours.topLeft(), centre), kRed);
    painter.fillRect(
        QRectF(QPointF(centre.x(), colours.top()), QPointF(colours.right(), centre.y())), kYellow);
    painter.fillRect(
        QRectF(QPointF(colours.left(), centre.y()), QPointF(centre.x(), colours.bottom())), kBlue);
    painter.fillRect(QRectF(centre, colours.bottomRight()), kGreen);
    painter.restore();
    painter.setPen(QPen(kOutline, outlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

// Turns what is painted next 45 degrees up about the middle of the grid.
void TurnAboutMiddle(QPainter& painter) {
    painter.translate(64, 64);
    painter.rotate(-45);
    painter.translate(-64, -64);
}

// A white halo keeps the dark tool apart from whatever colour lies beneath.
void PaintHalo(QPainter& painter, const QPainterPath& body, qreal width) {
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(body);
}

void PaintEyedropper(QPainter& painter) {
    painter.save();
    TurnAboutMiddle(painter);
    const QPainterPath tube = PointedTube(14, 30, 84, 9);
    const QPainterPath bulb = CollarAndBulb(18, 32, 13);
    PaintHalo(painter, tube.united(bulb), 14);
    painter.setPen(QPen(kOutline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kGlass);
    painter.drawPath(tube);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLiquid);
    painter.drawPath(PointedTube(22, 31, 56, 5));
    painter.setBrush(kOutline);
    painter.drawPath(bulb);
    painter.restore();
}

// Below this size the glass, the liquid and the thin lines blur into each
// other: the small icon draws the same picture with one-pixel lines on the
// pixel grid and a solid tool.
constexpr qreal kSmallIconLimit = 24;

void PaintSmallEyedropper(QPainter& painter) {
    painter.save();
    TurnAboutMiddle(painter);
    const QPainterPath body = PointedTube(10, 30, 84, 10).united(CollarAndBulb(20, 34, 16));
    PaintHalo(painter, body, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOutline);
    painter.drawPath(body);
    painter.setBrush(kLiquid);
    painter.drawPath(PointedTube(18, 32, 56, 6));
    painter.restore();
}

} // namespace

void PaintProgramIcon(QPainter& painter, qreal size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kProgramIconGrid, size / kProgramIconGrid);
    if (size < kSmallIconLimit) {
        // The colours' edges on the pixel grid: they fill the whole grid's quarters.
        PaintCard(painter, QRectF(4, 4, 120, 120), 24, 8, QRectF(0, 0, 128, 128));
        PaintSmallEyedropper(painter);
    } else {
        const QRectF card(8, 8, 112, 112);
        PaintCard(painter, card, 22, 6, card);
        PaintEyedropper(painter);
    }
    painter.restore();
}

QImage ProgramIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintProgramIcon(painter, size);
    painter.end();
    return image;
}
