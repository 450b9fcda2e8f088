#pragma once

#include "core/PagePreparation.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextTable>

#include <functional>
#include <optional>

/// Shows a page whose first table holds a long run of plain rows (PlainRows) at a
/// cost that does not grow with the run: only the rows on screen, and a few of the
/// widest rows that settle the columns' widths, are handed to Qt's layout; the rest
/// of the run is rows of one height. Rows of one make (PlainRows::backgrounds) are
/// not laid out at all: one row without its own texts and colour is, and each row
/// on screen is that row with its own painted over it. What is shown is what a
/// QTextBrowser shows of the whole page, with the same clicks: a link, or a cell
/// that a link wraps.
class LazyPageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit LazyPageView(QWidget* parent);

    /// Called with the link as the page writes it, for a link or wrapped cell clicked.
    std::function<void(const QString& href)> onFollow;

    /// Shows the page; false, showing nothing, when its plain rows are not all of one
    /// height once laid out (a row wider than its column wraps, say).
    bool showPage(const PreparedPage& page);
    void clear();

    int rowCount() const { return int(m_rows.rowBegins.size()); }
    /// The cell of a row of the run (0 is the run's first row) in viewport
    /// coordinates, after scrolling it into view.
    QRect cellRect(int row, int column);
    QString cellText(int row, int column) const;

    /// The cell (column, row) that Tab, Shift+Tab and the arrow keys move to and
    /// Enter follows: Tab goes through the cells that follow a link, the arrows
    /// move a row or a cell.
    std::optional<QPoint> currentCell() const { return m_current; }

    /// Whether the page's rows are painted from one laid out (PlainRows::backgrounds).
    bool paintsRowsFromTemplate() const { return m_templated; }

    /// A run of this many rows or more, its texts known, is measured for its widest
    /// rows in two halves at once.
    void setRowsForTwoThreads(int rows) { m_rowsForTwoThreads = rows; }
    static constexpr int kRowsForTwoThreads = 4096;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Hit {
        QString anchor;
        std::optional<CellKey> cell;
        QString cellLink; // the link that wraps the cell
    };

    bool readFirstRow(QList<QFont>* fonts);
    bool chooseWidestRows();
    QString templateRow() const;
    bool layOutWindow(int first, int last);
    int windowRowsInDocument() const;
    qreal documentRowTop(int row) const;
    void paintOwnCells(QPainter& painter, int row) const;
    QImage templateBand(qreal offsetX, const QAbstractTextDocumentLayout::PaintContext& context);
    void layOutFirstWindow();
    void ensureWindowCovers(int top, int bottom);
    void updateScrollBars();
    // The window document's y for a y of the whole page, or nothing for a row
    // outside the window.
    std::optional<qreal> documentY(qreal pageY) const;
    QRectF documentRowRect(int tableRow) const;
    qreal pageHeight() const;
    int rowAtPageY(qreal pageY) const;
    int rowsToFill(int height) const;
    Hit hitAt(QPoint viewportPos) const;
    QPointF pageOffset() const;
    QRect shownCellRect(int row, int column) const;
    QString linkOf(int row, int column) const;
    bool moveToLink(int step);
    void setCurrent(int row, int column);

    QString m_html;
    PlainRows m_rows;
    QList<int> m_widest; // rows laid out ahead of the window, never shown there
    QTextDocument m_document;
    QList<QTextTable*> m_tables;
    LinkedCells m_linkedCells;
    int m_first = 0; // the window: rows [m_first, m_last) of the run
    int m_last = 0;
    qreal m_rowsTop = 0;   // where the run starts, on the page and in every window
    qreal m_pitch = 0;     // one row and the spacing after it
    qreal m_pitchGuess = 0; // the same, before any row is laid out: never more
    bool m_rowsUnbreakable = false; // no cell text of the run can wrap
    // Rows of one make (PlainRows::backgrounds) are painted from one laid out row, a
    // template: the window is then every row.
    bool m_templated = false;
    QList<QTextCharFormat> m_cellFormats; // of the first row's cells
    int m_rowsForTwoThreads = kRowsForTwoThreads;
    QImage m_band; // the template drawn, for the scroll and background it was drawn at
    qreal m_bandOffsetX = 0;
    QColor m_bandBackground;
    qreal m_windowTop = 0; // where the window's first row starts in the document
    qreal m_tail = 0;      // what follows the run
    Hit m_pressed;
    QPoint m_pressPos;
    Qt::CursorShape m_defaultCursor = Qt::ArrowCursor;
    std::optional<QPoint> m_current;
};
