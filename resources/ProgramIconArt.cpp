#include "ProgramIconArt.h"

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

const QRectF kCard(8, 8, 112, 112);
constexpr qreal kCardRadius = 22;

// The eyedropper, lying along the x axis before it is turned 45 degrees:
// tip at the left, rubber bulb at the right.
QPainterPath TubeOutline() {
    QPainterPath path;
    path.moveTo(14, 64);
    path.lineTo(30, 55);
    path.lineTo(84, 55);
    path.lineTo(84, 73);
    path.lineTo(30, 73);
    path.closeSubpath();
    return path;
}

QPainterPath LiquidInTube() {
    QPainterPath path;
    path.moveTo(22, 64);
    path.lineTo(31, 59);
    path.lineTo(56, 59);
    path.lineTo(56, 69);
    path.lineTo(31, 69);
    path.closeSubpath();
    return path;
}

QPainterPath CollarAndBulb() {
    QPainterPath path;
    path.addRoundedRect(QRectF(80, 46, 14, 36), 3, 3);
    path.addRoundedRect(QRectF(90, 51, 32, 26), 13, 13);
    return path.simplified();
}

void PaintCard(QPainter& painter) {
    QPainterPath card;
    card.addRoundedRect(kCard, kCardRadius, kCardRadius);
    painter.save();
    painter.setClipPath(card);
    const QPointF centre = kCard.center();
    painter.fillRect(QRectF(kCard.topLeft(), centre), kRed);
    painter.fillRect(QRectF(QPointF(centre.x(), kCard.top()), QPointF(kCard.right(), centre.y())),
                     kYellow);
    painter.fillRect(QRectF(QPointF(kCard.left(), centre.y()), QPointF(centre.x(), kCard.bottom())),
                     kBlue);
    painter.fillRect(QRectF(centre, kCard.bottomRight()), kGreen);
    painter.restore();
    painter.setPen(QPen(kOutline, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);
}

void PaintEyedropper(QPainter& painter) {
    painter.save();
    painter.translate(64, 64);
    painter.rotate(-45);
    painter.translate(-64, -64);
    const QPainterPath body = TubeOutline().united(CollarAndBulb());
    // A white halo keeps the dark tool apart from whatever colour lies beneath.
    painter.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(body);
    painter.setPen(QPen(kOutline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kGlass);
    painter.drawPath(TubeOutline());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLiquid);
    painter.drawPath(LiquidInTube());
    painter.setBrush(kOutline);
    painter.drawPath(CollarAndBulb());
    painter.restore();
}

// Below this size the glass, the liquid and the thin lines blur into each
// other: the small icon draws the same picture with one-pixel lines on the
// pixel grid and a solid tool.
constexpr qreal kSmallIconLimit = 24;

void PaintSmallCard(QPainter& painter) {
    const QRectF card(4, 4, 120, 120);
    QPainterPath outline;
    outline.addRoundedRect(card, 24, 24);
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(QRectF(0, 0, 64, 64), kRed);
    painter.fillRect(QRectF(64, 0, 64, 64), kYellow);
    painter.fillRect(QRectF(0, 64, 64, 64), kBlue);
    painter.fillRect(QRectF(64, 64, 64, 64), kGreen);
    painter.restore();
    painter.setPen(QPen(kOutline, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void PaintSmallEyedropper(QPainter& painter) {
    painter.save();
    painter.translate(64, 64);
    painter.rotate(-45);
    painter.translate(-64, -64);
    QPainterPath tube;
    tube.moveTo(10, 64);
    tube.lineTo(30, 54);
    tube.lineTo(84, 54);
    tube.lineTo(84, 74);
    tube.lineTo(30, 74);
    tube.closeSubpath();
    QPainterPath bulb;
    bulb.addRoundedRect(QRectF(80, 44, 14, 40), 3, 3);
    bulb.addRoundedRect(QRectF(90, 48, 34, 32), 16, 16);
    const QPainterPath body = tube.united(bulb.simplified());
    painter.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOutline);
    painter.drawPath(body);
    painter.setBrush(kLiquid);
    QPainterPath liquid;
    liquid.moveTo(18, 64);
    liquid.lineTo(32, 58);
    liquid.lineTo(56, 58);
    liquid.lineTo(56, 70);
    liquid.lineTo(32, 70);
    liquid.closeSubpath();
    painter.drawPath(liquid);
    painter.restore();
}

} // namespace

void PaintProgramIcon(QPainter& painter, qreal size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kProgramIconGrid, size / kProgramIconGrid);
    if (size < kSmallIconLimit) {
        PaintSmallCard(painter);
        PaintSmallEyedropper(painter);
    } else {
        PaintCard(painter);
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
