#pragma once

#include "core/PagePreparation.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QTextBrowser>
#include <QTextTable>

#include <functional>
#include <optional>

class QPainter;
class QPalette;

/// The text browser that shows a whole prepared page, with the clicks, cursor and
/// context menu of a web view: a click anywhere in a cell that the page wraps in a
/// link follows that link, and a right click copies the selection and shows no menu.
/// Tab and Shift+Tab go through the links and the wrapped cells in page order, Up
/// and Down to the wrapped cell above or below, and Enter or Space follows the one
/// reached.
class PageBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit PageBrowser(QWidget* parent);

    /// Called with the link as the page writes it, for a wrapped cell clicked.
    std::function<void(const QString& href)> onFollow;

    void showPage(const PreparedPage& page);

    /// Scrolls to the anchor when the page has one of that name; else stays put.
    void scrollToExistingAnchor(const QString& name);

    /// The link as written in the page: the URL that QTextBrowser hands anchorClicked
    /// has lost it (escapes decoded, blanks encoded).
    QString rawHref(const QUrl& url) const;

    /// The wrapped cell that the keyboard has reached, if any.
    std::optional<CellKey> currentCell() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A place the keyboard can reach: a link's text, or a wrapped cell.
    struct Stop {
        int position = 0;
        int end = 0; // a link's end; a cell's stop has none
        std::optional<CellKey> cell;
        QString href;
    };

    std::optional<CellKey> linkedCellAt(QPoint viewportPos) const;
    void findStops();
    void reachStop(qsizetype index);
    qsizetype stopAfterCursor(bool next) const;
    qsizetype cellStopInColumn(int rowStep) const;
    QRect cellRectInViewport(const CellKey& key) const;

    LinkedCells m_linkedCells;
    QList<QTextTable*> m_tables;
    std::optional<CellKey> m_pressedCell;
    QPoint m_pressPos;
    QString m_releasedOnHref;
    Qt::CursorShape m_defaultCursor = Qt::ArrowCursor;
    QList<Stop> m_stops;
    qsizetype m_stop = -1;
};

/// The linked cell of a laid-out page at a point of the document, if any. The hit
/// test there names a cell at or next to it (at a cell's edge it may pick the
/// neighbour); a point in the spacing between cells belongs to the cell that encloses
/// the table, if any.
std::optional<CellKey> LinkedCellAt(const QTextDocument& document, const QList<QTextTable*>& tables,
                                    const LinkedCells& linkedCells, QPointF docPos);

/// Marks the cell that the keyboard has reached.
void PaintCellFocus(QPainter& painter, const QRect& cell, const QPalette& palette);

/// Every table of the document, in the order their start tags appear.
QList<QTextTable*> TablesOf(const QTextDocument& document);
