/*
 * Lays out and paints the floating panel of the frozen-screen picker. The panel holds a magnifier
 * of the captured pixels round the pick point, a line with the colour swatch, its code and the
 * zoom, and the hint wrapped into lines. The constructor fixes the fonts, the hint lines and the
 * panel size once. PickerPanelRect places a panel of that size beside the pick point on its
 * screen, and Paint draws it there from a capture and the current view. CellRect ties the
 * magnifier's centre cell to the pick point, and both the copied pixels and the grid are laid out
 * from that cell.
 */
#include "main_window/PickerPanel.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Far enough from the pick point that the crosshair cursor stays clear.
constexpr int kPanelOffset = 24;
constexpr int kPadding = 8;
// This is the magnifier's height and its smallest width; a wider hint item widens it.
constexpr int kMagnifierSide = 176;
constexpr int kSwatchSide = 22;
constexpr int kGap = 8;
constexpr int kHintGap = 4;
// The hint's items, as the text separates them; a line holds as many as fit.
const QString kHintSeparator = QStringLiteral("   ");

const QColor kBackground(32, 32, 32);
const QColor kFrame(150, 150, 150);
const QColor kText(242, 242, 242);
const QColor kHintText(190, 190, 190);
// Beyond the captured image: a plain grey no screen pixel is mistaken for.
const QColor kOutsideImage(72, 72, 72);
// Half-transparent mid grey, so the grid shows on dark and light pixels
// alike without hiding their colour.
const QColor kGrid(128, 128, 128, 90);

// Places the panel on one axis, after the point by kPanelOffset, or before it when that runs past
// end and the before side still starts at or after start. For example, point 1900, length 200 and
// range 0 to 1920: 1924 runs over, the flipped 1676 fits, so 1676.
int PlaceAlong(int point, int length, int start, int end) {
    int position = point + kPanelOffset;
    const int flipped = point - kPanelOffset - length;
    if (position + length > end && flipped >= start) {
        position = flipped;
    }
    // Where neither side has room the panel covers the point anyway; inside
    // the screen it stays, and a screen smaller than the panel shows its start.
    return std::max(start, std::min(position, end - length));
}

// Gives the whole cells needed to cover value pixels, and 0 for none or fewer; for example, 81
// pixels at zoom 8 need 11.
int CeilDiv(int value, int divisor) {
    return value <= 0 ? 0 : (value + divisor - 1) / divisor;
}

// Wraps greedily: each item joins the last line when the joined text fits width, and otherwise
// starts a new line. An item wider than width still gets a line of its own.
QStringList WrapHint(const QString& hint, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& item : hint.split(kHintSeparator, Qt::SkipEmptyParts)) {
        const QString piece = item.trimmed();
        if (piece.isEmpty()) {
            continue;
        }
        if (!lines.isEmpty() &&
            metrics.horizontalAdvance(lines.last() + kHintSeparator + piece) <= width) {
            lines.last() += kHintSeparator + piece;
        } else {
            lines.append(piece);
        }
    }
    return lines;
}

// Finds the widest single item, so the panel can be made wide enough that no item has to be cut.
int WidestItem(const QString& hint, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& item : hint.split(kHintSeparator, Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(item.trimmed()));
    }
    return widest;
}

// A font carries its size in points or in pixels, and whichever is set gets scaled; a pixel size
// stays at least 1, and with neither set only the boldness changes.
QFont ScaledFont(QFont font, qreal factor, bool bold) {
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    }
    font.setBold(bold);
    return font;
}

} // namespace

// Fills a frame of the given thickness inside rect as four bars: top and bottom at full width, and
// the sides between them. The thickness is capped at half the shorter side rounded up, so a rect 5
// pixels high takes at most 3, and the sides then get height 0 instead of a negative one.
void FillFrame(QPainter& painter, const QRect& rect, int thickness, const QColor& color) {
    const int across = std::min(thickness, (std::min(rect.width(), rect.height()) + 1) / 2);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), across), color);
    painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - across, rect.width(), across), color);
    const int sideHeight = std::max(0, rect.height() - 2 * across);
    painter.fillRect(QRect(rect.left(), rect.top() + across, across, sideHeight), color);
    painter.fillRect(QRect(rect.right() + 1 - across, rect.top() + across, across, sideHeight),
                     color);
}

// Each axis is placed on its own, so the panel may flip on one axis only; the screen's far edge is
// left plus width, one past right().
QRect PickerPanelRect(QPoint pickPoint, QSize panelSize, QRect screen) {
    const int x =
        PlaceAlong(pickPoint.x(), panelSize.width(), screen.left(), screen.left() + screen.width());
    const int y =
        PlaceAlong(pickPoint.y(), panelSize.height(), screen.top(), screen.top() + screen.height());
    return QRect(QPoint(x, y), panelSize);
}

PickerPanel::PickerPanel(const QFont& font, const QString& hint)
    : m_codeFont(ScaledFont(font, 1.1, true)), m_hintFont(ScaledFont(font, 0.9, false)) {
    const QFontMetrics hintMetrics(m_hintFont);
    // The inner width is the larger of the magnifier side and the widest hint item, so wrapping
    // never has to split an item.
    m_innerWidth = std::max(kMagnifierSide, WidestItem(hint, hintMetrics));
    m_hintLines = WrapHint(hint, hintMetrics, m_innerWidth);
    m_hintLineHeight = hintMetrics.lineSpacing();
    m_colorLineHeight = std::max(kSwatchSide, QFontMetrics(m_codeFont).height());
    // For example, with no hint and a code font no taller than the swatch, the height is 8 + 176 +
    // 8 + 22 + 8 = 222.
    int height = kPadding + kMagnifierSide + kGap + m_colorLineHeight + kPadding;
    if (!m_hintLines.isEmpty()) {
        height += kHintGap + int(m_hintLines.size()) * m_hintLineHeight;
    }
    m_size = QSize(kPadding + m_innerWidth + kPadding, height);
}

// These are panel coordinates; callers translate the result by the panel's top-left corner.
QRect PickerPanel::MagnifierRect() const {
    return QRect(kPadding, kPadding, m_innerWidth, kMagnifierSide);
}

// Maps the pixel offset cells away from the pick point to its square in the magnifier. For
// example, with the magnifier at 8 and 176 wide at zoom 8, the centre cell starts at 8 + 88 - 4 =
// 92, so offset (1, 0) starts at 100.
QRect PickerPanel::CellRect(int zoom, QPoint offset) const {
    const QRect magnifier = MagnifierRect();
    // Even zooms and the floor of the half size keep the centre cell on whole
    // pixels, the same at every zoom.
    const QPoint centre(magnifier.left() + magnifier.width() / 2 - zoom / 2,
                        magnifier.top() + magnifier.height() / 2 - zoom / 2);
    return QRect(centre + offset * zoom, QSize(zoom, zoom));
}

void PickerPanel::Paint(QPainter& painter, QPoint topLeft, const QImage& capture,
                        const PickerView& view) const {
    const QRect panel(topLeft, m_size);
    painter.fillRect(panel, kBackground);
    FillFrame(painter, panel, 1, kFrame);
    const QRect magnifier = MagnifierRect().translated(topLeft);
    FillFrame(painter, magnifier.adjusted(-1, -1, 1, 1), 1, kFrame);
    PaintMagnifier(painter, topLeft, capture, view);
    const QRect colorLine(magnifier.left(), magnifier.bottom() + 1 + kGap, m_innerWidth,
                          m_colorLineHeight);
    PaintColorLine(painter, colorLine, view);
    PaintHint(painter, QPoint(colorLine.left(), colorLine.bottom() + 1 + kHintGap));
}

void PickerPanel::PaintMagnifier(QPainter& painter, QPoint topLeft, const QImage& capture,
                                 const PickerView& view) const {
    const int zoom = view.zoom;
    const QRect magnifier = MagnifierRect().translated(topLeft);
    const QRect centreCell = CellRect(zoom, QPoint()).translated(topLeft);
    // Counts the cells on each side of the centre cell, rounded up so that partly visible edge
    // cells are copied too. For example, a centre cell at 92 with the magnifier at 8 leaves 84
    // pixels, which is 11 cells at zoom 8.
    const int left = CeilDiv(centreCell.left() - magnifier.left(), zoom);
    const int right = CeilDiv(magnifier.right() - centreCell.right(), zoom);
    const int top = CeilDiv(centreCell.top() - magnifier.top(), zoom);
    const int bottom = CeilDiv(magnifier.bottom() - centreCell.bottom(), zoom);
    const QRect around(view.pickPoint - QPoint(left, top),
                       QSize(left + 1 + right, top + 1 + bottom));
    // Only the part inside the capture is drawn; cells beyond it keep the kOutsideImage fill.
    const QRect inImage = around & capture.rect();

    painter.save();
    // The clip stops partly visible edge cells, and the grid lines before the magnifier's left,
    // from spilling onto the frame.
    painter.setClipRect(magnifier);
    painter.fillRect(magnifier, kOutsideImage);
    if (!inImage.isEmpty()) {
        // A copy of the few pixels shown, so scaling never reads the whole
        // capture; without smoothing every pixel is a sharp square.
        const QRect target(centreCell.topLeft() + (inImage.topLeft() - view.pickPoint) * zoom,
                           inImage.size() * zoom);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, capture.copy(inImage));
    }
    PaintGrid(painter, magnifier, centreCell.topLeft(), zoom);
    // White and black rings just outside the centre cell mark the picked pixel on any colour.
    FillFrame(painter, centreCell.adjusted(-1, -1, 1, 1), 1, Qt::white);
    FillFrame(painter, centreCell.adjusted(-2, -2, 2, 2), 1, Qt::black);
    painter.restore();
}

void PickerPanel::PaintGrid(QPainter& painter, QRect magnifier, QPoint centreCell, int zoom) const {
    // Each line on the first column or row of a cell.
    int x = centreCell.x() - CeilDiv(centreCell.x() - magnifier.left(), zoom) * zoom;
    for (; x <= magnifier.right(); x += zoom) {
        painter.fillRect(QRect(x, magnifier.top(), 1, magnifier.height()), kGrid);
    }
    int y = centreCell.y() - CeilDiv(centreCell.y() - magnifier.top(), zoom) * zoom;
    for (; y <= magnifier.bottom(); y += zoom) {
        painter.fillRect(QRect(magnifier.left(), y, magnifier.width(), 1), kGrid);
    }
}

void PickerPanel::PaintColorLine(QPainter& painter, QRect line, const PickerView& view) const {
    // The swatch is centred vertically in the colour line, which is at least as tall as the
    // swatch.
    const QRect swatch(line.left(), line.top() + (line.height() - kSwatchSide) / 2, kSwatchSide,
                       kSwatchSide);
    painter.fillRect(swatch, QColor(view.color.red, view.color.green, view.color.blue));
    FillFrame(painter, swatch, 1, kFrame);

    // The zoom text sits at the right end of the line. The code gets the space between the swatch
    // and the zoom text, less a gap each side, and is cut off on the right when it is longer.
    const QString zoomText = QStringLiteral("%1×").arg(view.zoom);
    const int zoomWidth = QFontMetrics(m_hintFont).horizontalAdvance(zoomText);
    painter.setFont(m_hintFont);
    painter.setPen(kHintText);
    painter.drawText(QRect(line.right() + 1 - zoomWidth, line.top(), zoomWidth, line.height()),
                     Qt::AlignRight | Qt::AlignVCenter, zoomText);

    const QRect codeRect(swatch.right() + 1 + kGap, line.top(),
                         line.right() + 1 - zoomWidth - kGap - (swatch.right() + 1 + kGap),
                         line.height());
    painter.setFont(m_codeFont);
    painter.setPen(kText);
    const QString code =
        QFontMetrics(m_codeFont).elidedText(view.codeText, Qt::ElideRight, codeRect.width());
    painter.drawText(codeRect, Qt::AlignLeft | Qt::AlignVCenter, code);
}

void PickerPanel::PaintHint(QPainter& painter, QPoint topLeft) const {
    painter.setFont(m_hintFont);
    painter.setPen(kHintText);
    // drawText at a point puts the baseline there, so adding the ascent puts the top of each line
    // at the top of its slot.
    const int ascent = QFontMetrics(m_hintFont).ascent();
    for (int i = 0; i < m_hintLines.size(); ++i) {
        painter.drawText(topLeft + QPoint(0, i * m_hintLineHeight + ascent), m_hintLines[i]);
    }
}
