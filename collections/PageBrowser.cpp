#include "collections/PageBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <algorithm>
#include <utility>

namespace {

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    const QList<QTextFrame*> children = frame->childFrames();
    for (QTextFrame* child : children) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        CollectTables(child, tables);
    }
}

QTextTable* ParentTable(QTextTable* table) {
    for (QTextFrame* frame = table->parentFrame(); frame; frame = frame->parentFrame()) {
        if (auto* outer = qobject_cast<QTextTable*>(frame))
            return outer;
    }
    return nullptr;
}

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

std::optional<CellKey> LinkedCellAt(const QTextDocument& document, const QList<QTextTable*>& tables,
                                    const LinkedCells& linkedCells, QPointF docPos) {
    if (linkedCells.isEmpty())
        return std::nullopt;
    int position = document.documentLayout()->hitTest(docPos, Qt::FuzzyHit);
    if (position < 0)
        return std::nullopt;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position);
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

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // As a browser: a word never breaks, a table too narrow for its words grows.
    setWordWrapMode(QTextOption::WordWrap);
    m_defaultCursor = viewport()->cursor().shape();
}

void PageBrowser::showPage(const PreparedPage& page) {
    setHtml(page.html);
    m_linkedCells = page.linkedCells;
    m_tables = TablesOf(*document());
    m_pressedCell.reset();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// QTextEdit::scrollToAnchor goes to the top for a name it does not know; a fragment
// without an anchor must leave the page where it is.
void PageBrowser::scrollToExistingAnchor(const QString& name) {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                scrollToAnchor(name);
                return;
            }
        }
    }
}

QString PageBrowser::rawHref(const QUrl& url) const {
    if (!m_releasedOnHref.isEmpty())
        return m_releasedOnHref;
    const QString underCursor = textCursor().charFormat().anchorHref();
    return underCursor.isEmpty() ? url.toString() : underCursor;
}

void PageBrowser::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressedCell = linkedCellAt(m_pressPos);
    }
    QTextBrowser::mousePressEvent(event);
}

void PageBrowser::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    m_releasedOnHref = anchorAt(pos);
    QTextBrowser::mouseReleaseEvent(event);
    m_releasedOnHref.clear();
    const std::optional<CellKey> pressed = std::exchange(m_pressedCell, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed || !anchorAt(pos).isEmpty())
        return;
    if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    if (linkedCellAt(pos) == pressed && onFollow)
        onFollow(m_linkedCells.value(*pressed));
}

void PageBrowser::mouseMoveEvent(QMouseEvent* event) {
    QTextBrowser::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    if (event->buttons() == Qt::NoButton && anchorAt(pos).isEmpty())
        viewport()->setCursor(linkedCellAt(pos) ? Qt::PointingHandCursor : m_defaultCursor);
}

// A right click copies the selection, as the pages' own script did; no menu either way.
void PageBrowser::contextMenuEvent(QContextMenuEvent* event) {
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
    event->accept();
}

std::optional<CellKey> PageBrowser::linkedCellAt(QPoint viewportPos) const {
    const QPointF docPos = QPointF(viewportPos) +
                           QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return LinkedCellAt(*document(), m_tables, m_linkedCells, docPos);
}
