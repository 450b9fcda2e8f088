/*
 * Gives QTextBrowser the clicks and keyboard walk of a web view over a prepared page. showPage
 * loads the HTML, keeps the page's linked cells and the document's tables, and builds a sorted
 * list of stops (link texts and linked cells) that Tab, Shift+Tab, Up, Down and Enter move through
 * or follow. A left click follows a linked cell when the press and the release land on the same
 * cell, off any link, without a drag. A CellKey's table number is that table's index in TablesOf's
 * order, so m_tables must be rebuilt for every page.
 */
#include "collections/PageBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Depth first: a table is appended before the tables nested in it, so an outer table's index is
// always lower than its inner tables' indexes.
void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    const QList<QTextFrame*> children = frame->childFrames();
    for (QTextFrame* child : children) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        CollectTables(child, tables);
    }
}

// Frames between the two tables that are not tables, such as a cell's inner frame, are skipped; a
// top-level table gives null.
QTextTable* ParentTable(QTextTable* table) {
    for (QTextFrame* frame = table->parentFrame(); frame; frame = frame->parentFrame()) {
        if (auto* outer = qobject_cast<QTextTable*>(frame))
            return outer;
    }
    return nullptr;
}

// Unites the blocks from the cell's first position up to its last; the walk stops at the first
// block past the cell, so a nested table's blocks inside the cell count as well.
QRectF BlocksRect(const QTextDocument& document, const QTextTableCell& cell) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    QRectF rect;
    for (QTextBlock block = cell.firstCursorPosition().block();
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
        rect |= layout->blockBoundingRect(block);
    return rect;
}

// QTextDocumentLayout keeps cell geometry private. A cell's blocks are as wide as the
// cell, and its rows as tall as their tallest cell; padding is painted with the cell.
QRectF CellRect(const QTextDocument& document, const QTextTable* table,
                const QTextTableCell& cell) {
    // The cell's blocks give its left and right edges. The row's height comes from every cell that
    // starts in one of the cell's rows and spans only that row, since a row is as tall as its
    // tallest cell. Cells spanning several rows are left out, because they would stretch the rows
    // they share.
    const QRectF own = BlocksRect(document, cell);
    qreal top = own.top();
    qreal bottom = own.bottom();
    for (int row = cell.row(); row < cell.row() + cell.rowSpan(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell other = table->cellAt(row, column);
            if (other.row() == row && other.rowSpan() == 1) {
                const QRectF r = BlocksRect(document, other);
                top = std::min(top, r.top());
                bottom = std::max(bottom, r.bottom());
            }
        }
    }
    // A side takes the cell's own padding when the cell sets it, else the table's. For example,
    // with a table padding of 4 and a cell left padding of 0, the rect grows by 0 on the left and
    // by 4 on each other side.
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const qreal padding = table->format().cellPadding();
    auto pad = [&](QTextFormat::Property property, qreal value) {
        return format.hasProperty(property) ? value : padding;
    };
    return QRectF(QPointF(own.left(), top), QPointF(own.right(), bottom))
        .adjusted(-pad(QTextFormat::TableCellLeftPadding, format.leftPadding()),
                  -pad(QTextFormat::TableCellTopPadding, format.topPadding()),
                  pad(QTextFormat::TableCellRightPadding, format.rightPadding()),
                  pad(QTextFormat::TableCellBottomPadding, format.bottomPadding()));
}

// The hit test can name a neighbour near an edge, so the cells from one row and column before this
// cell to one past its span are tried. cellAt gives an invalid cell outside the table, and such
// cells are skipped. The first cell containing the point, taken row by row, wins.
std::optional<QTextTableCell> CellAround(const QTextDocument& document, const QTextTable* table,
                                         const QTextTableCell& near, QPointF docPos) {
    if (!near.isValid())
        return std::nullopt;
    for (int row = near.row() - 1; row <= near.row() + near.rowSpan(); ++row) {
        for (int column = near.column() - 1; column <= near.column() + near.columnSpan();
             ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.isValid() && CellRect(document, table, cell).contains(docPos))
                return cell;
        }
    }
    return std::nullopt;
}

} // namespace

QList<QTextTable*> TablesOf(const QTextDocument& document) {
    QList<QTextTable*> tables;
    CollectTables(document.rootFrame(), tables);
    return tables;
}

// An empty set returns at once, before any hit test is run.
std::optional<CellKey> LinkedCellAt(const QTextDocument& document, const QList<QTextTable*>& tables,
                                    const LinkedCells& linkedCells, QPointF docPos) {
    if (linkedCells.isEmpty())
        return std::nullopt;
    int position = document.documentLayout()->hitTest(docPos, Qt::FuzzyHit);
    if (position < 0)
        return std::nullopt;
    // QTextCursor needs a non-const document; the cursor here only reads a position.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position);
    // Starting at the innermost table, the search tries the cells around the hit. If none holds
    // the point, it moves out to the enclosing table, starting from the cell that holds the inner
    // table. The first table with a cell holding the point decides: an unlinked inner cell returns
    // nothing, and the search does not go on to a linked outer cell.
    for (QTextTable* table = cursor.currentTable(); table; table = ParentTable(table)) {
        const std::optional<QTextTableCell> cell =
            CellAround(document, table, table->cellAt(position), docPos);
        if (cell) {
            const CellKey key{int(tables.indexOf(table)), cell->row(), cell->column()};
            return linkedCells.contains(key) ? std::optional(key) : std::nullopt;
        }
        position = table->firstPosition();
    }
    return std::nullopt;
}

// QTextBrowser opens no link itself; onFollow and the anchorClicked signal decide. The viewport's
// cursor shape is kept so mouseMoveEvent can put it back after showing the pointing hand.
PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // As a browser: a word never breaks, a table too narrow for its words grows.
    setWordWrapMode(QTextOption::WordWrap);
    m_defaultCursor = viewport()->cursor().shape();
}

// findStops reads both m_linkedCells and m_tables, so it must run after them. A pressed cell is
// dropped because its key names a cell of the old page.
void PageBrowser::showPage(const PreparedPage& page) {
    setHtml(page.html);
    m_linkedCells = AllLinkedCells(page);
    m_tables = TablesOf(*document());
    m_pressedCell.reset();
    findStops();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// QTextEdit::scrollToAnchor goes to the top for a name it does not know; a fragment
// without an anchor must leave the page where it is.
void PageBrowser::scrollToExistingAnchor(const QString& name) {
    // Every fragment's anchor names are checked, so the cost grows with the page. The scroll
    // happens only at the first match.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                scrollToAnchor(name);
                return;
            }
        }
    }
}

// While the base class handles a mouse release, m_releasedOnHref holds the link under the pointer.
// Otherwise, as on a keyboard activation, the link comes from the text cursor's format, and the
// decoded URL is used only when neither is there.
QString PageBrowser::rawHref(const QUrl& url) const {
    if (!m_releasedOnHref.isEmpty())
        return m_releasedOnHref;
    const QString underCursor = textCursor().charFormat().anchorHref();
    return underCursor.isEmpty() ? url.toString() : underCursor;
}

// Adjacent fragments with the same href are merged into one link stop, so a link whose middle is
// bold is one Tab stop.
void PageBrowser::findStops() {
    m_stops.clear();
    m_stop = -1;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // One link may be split into fragments of different formats.
            if (!m_stops.isEmpty() && !m_stops.last().cell &&
                m_stops.last().end == fragment.position() &&
                m_stops.last().href == format.anchorHref()) {
                m_stops.last().end = fragment.position() + fragment.length();
                continue;
            }
            m_stops.append({fragment.position(), fragment.position() + fragment.length(),
                            std::nullopt, format.anchorHref()});
        }
    }
    for (auto it = m_linkedCells.cbegin(); it != m_linkedCells.cend(); ++it) {
        // value() gives null for an index out of range, so a key naming no table or no cell adds
        // no stop.
        const QTextTable* table = m_tables.value(it.key().table);
        const QTextTableCell cell =
            table ? table->cellAt(it.key().row, it.key().column) : QTextTableCell();
        if (cell.isValid())
            m_stops.append({cell.firstPosition(), cell.firstPosition(), it.key(), it.value()});
    }
    // A cell comes before a link in it.
    std::stable_sort(m_stops.begin(), m_stops.end(), [](const Stop& a, const Stop& b) {
        return a.position != b.position ? a.position < b.position
                                        : a.cell.has_value() > b.cell.has_value();
    });
}

std::optional<CellKey> PageBrowser::currentCell() const {
    return m_stop >= 0 ? m_stops[m_stop].cell : std::nullopt;
}

// From the stop reached, or else from where the text cursor is.
qsizetype PageBrowser::stopAfterCursor(bool next) const {
    // From a stop already reached, the neighbour is taken, and -1 past either end. From the cursor
    // instead, "next" is the first stop at or after the selection's end and "previous" the last
    // stop before its start. With stops at 10 and 40 and the cursor at 40, next gives the stop at
    // 40.
    if (m_stop >= 0) {
        const qsizetype index = m_stop + (next ? 1 : -1);
        return index < m_stops.size() ? index : -1;
    }
    const int position = next ? textCursor().selectionEnd() : textCursor().selectionStart();
    if (next) {
        for (qsizetype i = 0; i < m_stops.size(); ++i) {
            if (m_stops[i].position >= position)
                return i;
        }
        return -1;
    }
    for (qsizetype i = m_stops.size() - 1; i >= 0; --i) {
        if (m_stops[i].position < position)
            return i;
    }
    return -1;
}

qsizetype PageBrowser::cellStopInColumn(int rowStep) const {
    const std::optional<CellKey> from = currentCell();
    if (!from)
        return -1;
    // Only the very next row of the same table and column is looked for; when that cell is not
    // linked, the result is -1 and nothing further is searched.
    const CellKey wanted{from->table, from->row + rowStep, from->column};
    for (qsizetype i = 0; i < m_stops.size(); ++i) {
        if (m_stops[i].cell == wanted)
            return i;
    }
    return -1;
}

// -1 clears the selection and keeps the cursor where it is. A link stop selects its text; a cell
// stop puts the cursor at the cell's start with no selection.
void PageBrowser::reachStop(qsizetype index) {
    m_stop = index;
    QTextCursor cursor(document());
    if (index >= 0) {
        const Stop& stop = m_stops[index];
        cursor.setPosition(stop.position);
        if (!stop.cell)
            cursor.setPosition(stop.end, QTextCursor::KeepAnchor);
    } else {
        cursor = textCursor();
        cursor.clearSelection();
    }
    setTextCursor(cursor);
    if (index >= 0 && m_stops[index].cell) {
        const QRect rect = cellRectInViewport(*m_stops[index].cell).adjusted(-2, -2, 2, 2);
        const QRect shown = viewport()->rect();
        // Scrolls only as far as needed to show the cell with a 2-pixel margin, never past its top
        // or left edge. Example: viewport height 300 and a cell from 250 to 400 scrolls by
        // min(250, 101) = 101.
        for (auto [bar, low, high, size] :
             {std::tuple{verticalScrollBar(), rect.top(), rect.bottom(), shown.height()},
              std::tuple{horizontalScrollBar(), rect.left(), rect.right(), shown.width()}}) {
            if (low < 0)
                bar->setValue(bar->value() + low);
            else if (high >= size)
                bar->setValue(bar->value() + std::min(low, high - size + 1));
        }
    } else {
        ensureCursorVisible();
    }
    viewport()->update();
}

// Returning true keeps the focus on the page while a stop remains to be reached.
bool PageBrowser::focusNextPrevChild(bool next) {
    const qsizetype index = stopAfterCursor(next);
    if (index < 0) {
        reachStop(-1);
        // Past the last stop the keyboard leaves the page, as a browser's does.
        return QAbstractScrollArea::focusNextPrevChild(next);
    }
    reachStop(index);
    return true;
}

void PageBrowser::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, so the keypad's Enter counts as plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && m_stop >= 0 &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (onFollow)
            onFollow(m_stops[m_stop].href);
        return;
    }
    // Up and Down are consumed whenever a cell is reached, even when no linked cell lies that way,
    // so the page does not scroll instead.
    if (plain && (key == Qt::Key_Up || key == Qt::Key_Down) && currentCell()) {
        const qsizetype index = cellStopInColumn(key == Qt::Key_Up ? -1 : 1);
        if (index >= 0)
            reachStop(index);
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

// Document coordinates less the scroll values; an empty rect for a key with no cell.
QRect PageBrowser::cellRectInViewport(const CellKey& key) const {
    const QTextTable* table = m_tables.value(key.table);
    const QTextTableCell cell = table ? table->cellAt(key.row, key.column) : QTextTableCell();
    if (!cell.isValid())
        return {};
    return CellRect(*document(), table, cell)
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toAlignedRect();
}

void PageBrowser::paintEvent(QPaintEvent* event) {
    // The ring is drawn after the base paint, on top of the text, and only while the page has
    // focus.
    QTextBrowser::paintEvent(event);
    const std::optional<CellKey> cell = currentCell();
    if (!cell || !hasFocus())
        return;
    QPainter painter(viewport());
    PaintCellFocus(painter, cellRectInViewport(*cell), palette());
}

// A ring in the highlight colour around the cell, as a browser rings the link it
// has reached: the style's own focus frame is too faint to find on a colour.
void PaintCellFocus(QPainter& painter, const QRect& cell, const QPalette& palette) {
    // save and restore leave the caller's pen and brush as they were.
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cell).adjusted(0, 0, -1, -1));
    painter.restore();
}

void PageBrowser::mousePressEvent(QMouseEvent* event) {
    // Any press drops the keyboard's stop; a repaint is needed only when a ring was drawn.
    if (std::exchange(m_stop, -1) >= 0)
        viewport()->update();
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressedCell = linkedCellAt(m_pressPos);
    }
    QTextBrowser::mousePressEvent(event);
}

void PageBrowser::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Set around the base call so that rawHref sees the link while anchorClicked is emitted.
    m_releasedOnHref = anchorAt(pos);
    QTextBrowser::mouseReleaseEvent(event);
    m_releasedOnHref.clear();
    const std::optional<CellKey> pressed = std::exchange(m_pressedCell, std::nullopt);
    // A link under the release was already handled by the base class, so the cell is not followed
    // too.
    if (event->button() != Qt::LeftButton || !pressed || !anchorAt(pos).isEmpty())
        return;
    // The drag distance is measured as a Manhattan length: with a distance of 10, moving 6 right
    // and 5 down (11) cancels the click.
    if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    if (linkedCellAt(pos) == pressed && onFollow)
        onFollow(m_linkedCells.value(*pressed));
}

void PageBrowser::mouseMoveEvent(QMouseEvent* event) {
    QTextBrowser::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    // Only with no button held and no link under the pointer, since the base class sets the cursor
    // over links.
    if (event->buttons() == Qt::NoButton && anchorAt(pos).isEmpty())
        viewport()->setCursor(linkedCellAt(pos) ? Qt::PointingHandCursor : m_defaultCursor);
}

// A right click copies the selection, as the pages' own script did; no menu either way.
void PageBrowser::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting the event keeps a menu from being shown by the widget's parents.
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
    event->accept();
}

std::optional<CellKey> PageBrowser::linkedCellAt(QPoint viewportPos) const {
    // Adds the scroll values to turn the viewport point into a document point.
    const QPointF docPos = QPointF(viewportPos) +
                           QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return LinkedCellAt(*document(), m_tables, m_linkedCells, docPos);
}
