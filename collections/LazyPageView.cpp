#include "collections/LazyPageView.h"

#include "collections/PageBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Rows laid out beyond the screen on either side, so that a short scroll needs no
// new layout.
constexpr int kSpareRows = 32;
// Fewer when a page opens or the view grows: opening a long list should cost what
// opening a short one does.
constexpr int kSpareRowsOnOpening = 4;
// Rows within this many pixels of a column's widest, by the estimate, are laid out
// too: the estimate leaves kerning out.
constexpr qreal kWidthTolerance = 1.0;
constexpr int kMaxWidestPerColumn = 4;

// The characters a line is never broken at or between: ASCII letters and
// digits, "#" and the no-break space.
constexpr std::array<bool, 256> kUnbreakable = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                   c == '#' || c == 0xA0;
    return table;
}();

// Text widths from cached advances of single characters.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : m_metrics(font) { m_latin1.fill(-1); }

    qreal of(QStringView text) {
        qreal width = 0;
        for (const QChar c : text)
            width += advance(c);
        return width;
    }

    // The width, and whether the text is only characters of kUnbreakable, in one
    // pass: a long list's column is measured row by row.
    qreal ofWord(QStringView text, bool* unbreakable) {
        // Characters measured before take a loop that calls nothing.
        qreal width = 0;
        bool plain = true;
        const char16_t* c = text.utf16();
        const char16_t* const end = c + text.size();
        for (; c != end && *c < m_latin1.size() && m_latin1[*c] >= 0; ++c) {
            width += m_latin1[*c];
            plain = plain && kUnbreakable[*c];
        }
        for (; c != end; ++c) {
            plain = plain && *c < kUnbreakable.size() && kUnbreakable[*c];
            width += advance(QChar(*c));
        }
        *unbreakable = plain;
        return width;
    }

    // The advances of the unbreakable characters, for measuring without the font.
    const std::array<qreal, 256>& unbreakableAdvances() {
        for (int c = 0; c < int(m_latin1.size()); ++c) {
            if (kUnbreakable[c])
                advance(QChar(c));
        }
        return m_latin1;
    }

    // The widest piece between blanks: a line is never broken elsewhere.
    qreal ofWidestWord(QStringView text) {
        if (!text.contains(u' '))
            return of(text);
        qreal widest = 0;
        for (QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, of(word));
        return widest;
    }

private:
    qreal advance(QChar c) {
        if (c.unicode() < m_latin1.size()) {
            qreal& known = m_latin1[c.unicode()];
            if (known < 0)
                known = m_metrics.horizontalAdvance(c);
            return known;
        }
        const auto found = m_advances.constFind(c.unicode());
        if (found != m_advances.cend())
            return *found;
        return *m_advances.insert(c.unicode(), m_metrics.horizontalAdvance(c));
    }

    QFontMetricsF m_metrics;
    std::array<qreal, 256> m_latin1;
    QHash<char16_t, qreal> m_advances;
};

QRectF BlockRectOf(const QTextDocument& document, const QTextTableCell& cell) {
    return document.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block());
}

// Whether every row of the column shows the same shared text.
bool ColumnOfOneSharedText(const PlainRows& rows, int column) {
    const TextSpan first = rows.cellTexts[column];
    if (first.at >= 0)
        return false;
    for (qsizetype i = column; i < rows.cellTexts.size(); i += rows.columns) {
        if (!(rows.cellTexts[i] == first))
            return false;
    }
    return true;
}

// A column whose first row shows a shared text shows it in every row, as the
// template does.
bool SharedTextsAlike(const PlainRows& rows) {
    for (int column = 0; column < rows.columns; ++column) {
        if (rows.cellTexts[column].at < 0 && !ColumnOfOneSharedText(rows, column))
            return false;
    }
    return true;
}

// Of rows whose texts are near the widest by their characters' advances, those
// that are widest as the font shapes them, kerning included; of several as wide,
// the first.
template <typename TextOf>
QList<int> WidestShaped(const QList<int>& rows, const QFont& font, TextOf textOf) {
    // Widths this close may be one width rounded differently: both are kept.
    constexpr qreal kSameWidth = 0.01;
    const QFontMetricsF metrics(font);
    QList<std::pair<qreal, int>> shaped;
    qreal widest = 0;
    for (int row : rows) {
        const qreal width = metrics.horizontalAdvance(textOf(row));
        widest = std::max(widest, width);
        if (std::none_of(shaped.begin(), shaped.end(),
                         [width](const auto& kept) { return kept.first == width; }))
            shaped.append({width, row});
    }
    QList<int> kept;
    for (const auto& [width, row] : std::as_const(shaped)) {
        if (width >= widest - kSameWidth)
            kept.append(row);
    }
    return kept;
}

// The widest few rows of a column, by one measure.
struct Widest {
    qreal width = -1;
    // The widest few, widest first, and the first rows first among equals.
    QVarLengthArray<std::pair<qreal, int>, kMaxWidestPerColumn + 1> rows;
    QStringView lastText; // of the last row kept: a row of the same text adds nothing
    QString lastScanned;  // that text when it is not held in the page

    void offer(qreal rowWidth, int row) {
        width = std::max(width, rowWidth);
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [rowWidth](const auto& kept) { return kept.first < rowWidth; });
        if (at == rows.end() && rows.size() >= kMaxWidestPerColumn)
            return;
        rows.insert(at, {rowWidth, row});
        if (rows.size() > kMaxWidestPerColumn)
            rows.removeLast();
    }

    // A row is near the widest when it is not narrower by more than the estimate
    // may miss; one of the same text as the last kept adds nothing.
    void consider(qreal rowWidth, int row, QStringView text, bool textHeld) {
        if (rowWidth < width - kWidthTolerance || (!rows.isEmpty() && text == lastText))
            return;
        offer(rowWidth, row);
        if (textHeld) {
            lastText = text;
        } else {
            lastScanned = text.toString();
            lastText = lastScanned;
        }
    }
};

// The widest rows of each column, as whole lines and by their widest word, and
// whether every text measured is unbreakable: a run of cells of unbreakable text
// has rows of one height at any width.
struct WidestScan {
    WidestScan(int columns, bool textsHeld) : line(columns), word(columns), held(textsHeld) {}
    WidestScan(const QList<QFont>& fonts, int columns, bool textsHeld)
        : WidestScan(columns, textsHeld) {
        for (const QFont& font : fonts)
            widths.emplace_back(font);
    }

    void measure(int row, int column, QStringView text) {
        bool textUnbreakable = false;
        const qreal whole = widths[column].ofWord(text, &textUnbreakable);
        unbreakable = unbreakable && textUnbreakable;
        const qreal longest = textUnbreakable ? whole : widths[column].ofWidestWord(text);
        line[column].consider(whole, row, text, held);
        word[column].consider(longest, row, text, held);
    }

    const std::array<qreal, 256>& unbreakableAdvances(int column) {
        return widths[column].unbreakableAdvances();
    }

    // Adds what a scan of later rows found.
    void takeAfter(const WidestScan& later) {
        unbreakable = unbreakable && later.unbreakable;
        for (auto [mine, theirs] : {std::pair{&line, &later.line}, {&word, &later.word}}) {
            for (qsizetype column = 0; column < mine->size(); ++column) {
                Widest& widest = (*mine)[column];
                for (const auto& [width, row] : (*theirs)[column].rows)
                    widest.offer(width, row);
                widest.width = std::max(widest.width, (*theirs)[column].width);
            }
        }
    }

    std::vector<TextWidths> widths;
    QList<Widest> line, word;
    bool held = false;
    bool unbreakable = true;
};

struct UnbreakableScan {
    WidestScan scan;
    int end = 0; // the first row not measured
};

// Rows [from, the end) of the run by the unbreakable characters' advances alone,
// up to the first row with a text of other characters. The text of a shared
// column is measured with the first row, elsewhere.
UnbreakableScan ScanUnbreakable(const PlainRows& rows, const QString& html,
                          const QList<std::array<qreal, 256>>& advances,
                          const QVarLengthArray<bool, 8>& shared, int from) {
    UnbreakableScan result{WidestScan(rows.columns, true), from};
    const int count = int(rows.rowBegins.size());
    QVarLengthArray<qreal, 8> widths(rows.columns);
    for (int row = from; row < count; ++row) {
        for (int column = 0; column < rows.columns; ++column) {
            if (shared[column])
                continue;
            qreal width = 0;
            for (const QChar c : rows.cellText(html, row, column)) {
                const char16_t u = c.unicode();
                if (u >= kUnbreakable.size() || !kUnbreakable[u]) {
                    result.end = row;
                    return result;
                }
                width += advances[column][u];
            }
            widths[column] = width;
        }
        for (int column = 0; column < rows.columns; ++column) {
            if (shared[column])
                continue;
            const QStringView text = rows.cellText(html, row, column);
            result.scan.line[column].consider(widths[column], row, text, true);
            result.scan.word[column].consider(widths[column], row, text, true);
        }
    }
    result.end = count;
    return result;
}

bool IsWholePixels(qreal length) {
    return std::abs(length - std::round(length)) < 1e-9;
}

// The column of the table's cell at this point of the document, or -1.
int ColumnAt(const QTextDocument& document, const QTextTable* table, QPointF docPos) {
    const int position = document.documentLayout()->hitTest(docPos, Qt::FuzzyHit);
    if (!table || position < table->firstPosition() || position > table->lastPosition())
        return -1;
    const QTextTableCell cell = table->cellAt(position);
    return cell.isValid() ? cell.column() : -1;
}

} // namespace

LazyPageView::LazyPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    // As QTextEdit sets itself up, so that both views look alike.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    m_document.setUndoRedoEnabled(false);
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    m_document.setDefaultTextOption(option);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_defaultCursor = viewport()->cursor().shape();
}

void LazyPageView::clear() {
    m_html.clear();
    m_rows = PlainRows{};
    m_widest.clear();
    m_document.clear();
    m_tables.clear();
    m_linkedCells.clear();
    m_first = m_last = 0;
    m_pitch = m_pitchGuess = 0;
    m_templated = false;
    m_cellFormats.clear();
    m_current.reset();
    updateScrollBars();
    viewport()->update();
}

bool LazyPageView::showPage(const PreparedPage& page) {
    clear();
    if (!page.plainRows || page.plainRows->rowBegins.size() < 2)
        return false;
    m_html = page.html;
    m_rows = *page.plainRows;
    m_document.setDefaultFont(font());
    if (!chooseWidestRows()) {
        clear();
        return false;
    }
    m_templated = m_rowsUnbreakable && m_rows.backgrounds.size() == rowCount() &&
                  m_rows.cellTexts.size() == qsizetype(rowCount()) * m_rows.columns &&
                  m_rows.backgroundColumn >= 0 && m_rows.backgroundColumn < m_rows.columns &&
                  SharedTextsAlike(m_rows);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // A hidden view is laid out when it is shown, at its size then. Rows that may
    // wrap are tried now: two give the pitch and show whether they are of one height.
    if (!isVisible() && m_rowsUnbreakable) {
        // With the scroll bar that the run will need, so that the view is shown at
        // its width: one coming later would narrow it and lay it out again.
        verticalScrollBar()->setRange(0, qRound(m_pitchGuess * rowCount()));
        return true;
    }
    const int rows = isVisible() ? rowsToFill(viewport()->height()) : 2;
    if (!layOutWindow(0, std::min(rowCount(), rows))) {
        clear();
        return false;
    }
    updateScrollBars();
    viewport()->update();
    return true;
}

// The formats and fonts of the first row's cells, and a pitch that is no more
// than the rows' own, from the head and that row parsed but not laid out.
bool LazyPageView::readFirstRow(QList<QFont>* fonts) {
    const QStringView source(m_html);
    QTextDocument parsed;
    parsed.setDefaultFont(m_document.defaultFont());
    QString html = source.first(m_rows.begin).toString();
    html += source.sliced(m_rows.rowBegins[0], m_rows.rowEnd(0) - m_rows.rowBegins[0]);
    html += source.sliced(m_rows.end);
    parsed.setHtml(PreparePage(html).html);
    const QList<QTextTable*> tables = TablesOf(parsed);
    const QTextTable* table = tables.value(0);
    if (!table || table->rows() != m_rows.headRows + 1)
        return false;
    const QTextTableFormat format = table->format();
    qreal lineSpacing = 0;
    for (int column = 0; column < m_rows.columns; ++column) {
        const QTextTableCell cell = table->cellAt(m_rows.headRows, column);
        const QTextCharFormat format =
            cell.isValid() ? cell.firstCursorPosition().charFormat() : QTextCharFormat();
        const QFont cellFont = cell.isValid() ? format.font() : font();
        m_cellFormats.append(format);
        fonts->append(cellFont);
        lineSpacing = std::max(lineSpacing, QFontMetricsF(cellFont).lineSpacing());
    }
    m_pitchGuess = lineSpacing + format.cellSpacing() + 2 * (format.cellPadding() + format.border());
    return true;
}

// The columns of a table are as wide as its widest cells, so those rows are laid out
// with every window; measuring all rows the way Qt does would cost what the whole
// table costs.
bool LazyPageView::chooseWidestRows() {
    m_widest.clear();
    m_rowsUnbreakable = false;
    QList<QFont> fonts;
    if (!readFirstRow(&fonts))
        return false;
    const bool textsKnown = m_rows.cellTexts.size() == qsizetype(rowCount()) * m_rows.columns;
    WidestScan scan(fonts, m_rows.columns, textsKnown);
    // A column of one shared text throughout is measured in its first row only.
    QVarLengthArray<bool, 8> shared(m_rows.columns, false);
    if (textsKnown) {
        for (int column = 0; column < m_rows.columns; ++column)
            shared[column] = ColumnOfOneSharedText(m_rows, column);
    }
    auto scanRows = [&](int from, int to) {
        for (int row = from; row < to; ++row) {
            if (textsKnown) {
                for (int column = 0; column < m_rows.columns; ++column) {
                    if (row == 0 || !shared[column])
                        scan.measure(row, column, m_rows.cellText(m_html, row, column));
                }
            } else {
                const QStringList texts = PlainRowCellTexts(QStringView(m_html).sliced(
                    m_rows.rowBegins[row], m_rows.rowEnd(row) - m_rows.rowBegins[row]));
                for (int column = 0; column < std::min<int>(texts.size(), m_rows.columns); ++column)
                    scan.measure(row, column, texts[column]);
            }
        }
    };
    // A long run whose texts are known is measured in two halves at once, the
    // second by the unbreakable characters' advances alone; from a row it cannot
    // measure so, the rest is measured here.
    int secondFrom = rowCount();
    std::future<UnbreakableScan> second;
    if (textsKnown && rowCount() >= m_rowsForTwoThreads) {
        secondFrom = rowCount() / 2;
        QList<std::array<qreal, 256>> advances(m_rows.columns);
        for (int column = 0; column < m_rows.columns; ++column) {
            if (!shared[column])
                advances[column] = scan.unbreakableAdvances(column);
        }
        const PlainRows& rows = m_rows;
        const QString& html = m_html;
        try {
            second = std::async(std::launch::async, [&rows, &html, advances, shared, secondFrom] {
                return ScanUnbreakable(rows, html, advances, shared, secondFrom);
            });
        } catch (const std::system_error&) {
            secondFrom = rowCount();
        }
    }
    scanRows(0, secondFrom);
    if (second.valid()) {
        const UnbreakableScan measured = second.get();
        scan.takeAfter(measured.scan);
        scanRows(measured.end, rowCount());
    }
    m_rowsUnbreakable = scan.unbreakable;
    const QList<Widest>& line = scan.line;
    const QList<Widest>& word = scan.word;
    QSet<int> chosen;
    for (const QList<Widest>* kind : {&line, &word}) {
        for (int column = 0; column < m_rows.columns; ++column) {
            const Widest& widest = (*kind)[column];
            QList<int> rows;
            for (const auto& [width, row] : widest.rows) {
                if (width >= widest.width - kWidthTolerance)
                    rows.append(row);
            }
            // Unbreakable texts are lines of their own: shaped as a whole, the
            // widest is known, and one of equal widths sets the column as well
            // as all of them.
            if (m_rowsUnbreakable && rows.size() > 1)
                rows = WidestShaped(rows, fonts[column], [&](int row) {
                    return textsKnown ? m_rows.cellText(m_html, row, column).toString()
                                      : PlainRowCellTexts(QStringView(m_html).sliced(
                                                              m_rows.rowBegins[row],
                                                              m_rows.rowEnd(row) - m_rows.rowBegins[row]))
                                            .value(column);
                });
            for (int row : std::as_const(rows))
                chosen.insert(row);
        }
    }
    m_widest = QList<int>(chosen.begin(), chosen.end());
    std::sort(m_widest.begin(), m_widest.end());
    return true;
}

QRectF LazyPageView::documentRowRect(int tableRow) const {
    const QTextTable* table = m_tables.value(0);
    const QTextTableCell cell = table ? table->cellAt(tableRow, 0) : QTextTableCell();
    return cell.isValid() ? BlockRectOf(m_document, cell) : QRectF();
}

// The first row without its own texts and colour: laid out, it is every row's
// borders and shared texts.
QString LazyPageView::templateRow() const {
    QList<TextSpan> own;
    for (int column = 0; column < m_rows.columns; ++column) {
        if (m_rows.cellTexts[column].at >= 0)
            own.append(m_rows.cellTexts[column]);
    }
    own.append(m_rows.backgrounds[0]);
    std::sort(own.begin(), own.end(),
              [](const TextSpan& a, const TextSpan& b) { return a.at > b.at; });
    const qsizetype begin = m_rows.rowBegins[0];
    QString row = QStringView(m_html).sliced(begin, m_rows.rowEnd(0) - begin).toString();
    for (const TextSpan& span : std::as_const(own))
        row.remove(span.at - begin, span.size);
    return row;
}

// Lays out the page's head, the widest rows, rows [first, last) and the page's tail;
// for rows painted from a template, the template in place of rows [first, last).
bool LazyPageView::layOutWindow(int first, int last) {
    if (m_templated) {
        first = 0;
        last = rowCount();
    }
    QString html;
    html.reserve(m_rows.begin + (m_html.size() - m_rows.end) +
                 (m_templated ? 1 : last - first) * 200);
    const QStringView source(m_html);
    html += source.first(m_rows.begin);
    auto addRow = [&](int row) {
        html += source.sliced(m_rows.rowBegins[row], m_rows.rowEnd(row) - m_rows.rowBegins[row]);
    };
    for (int row : std::as_const(m_widest))
        addRow(row);
    if (m_templated) {
        html += templateRow();
    } else {
        for (int row = first; row < last; ++row)
            addRow(row);
    }
    html += source.sliced(m_rows.end);

    const PreparedPage window = PreparePage(html);
    // A new width lays the document out again, so it goes to an empty one.
    if (m_document.pageSize().width() != viewport()->width()) {
        m_document.clear();
        m_document.setPageSize(QSizeF(viewport()->width(), -1));
    }
    m_document.setHtml(window.html);
    m_band = QImage();
    m_linkedCells = window.linkedCells;
    m_tables = TablesOf(m_document);
    m_first = first;
    m_last = last;
    const QTextTable* table = m_tables.value(0);
    const int laidOutRows = int(m_widest.size()) + windowRowsInDocument();
    if (!table || table->rows() != m_rows.headRows + laidOutRows)
        return false;

    const int firstBodyRow = m_rows.headRows;
    const QRectF firstRow = documentRowRect(firstBodyRow);
    if (laidOutRows >= 2)
        m_pitch = documentRowRect(firstBodyRow + 1).top() - firstRow.top();
    else if (m_pitch <= 0)
        m_pitch = firstRow.height(); // one row alone
    // Every row as high as the others, or the run is no run of equal rows.
    for (int row = 1; row < laidOutRows; ++row) {
        const qreal expected = firstRow.top() + row * m_pitch;
        if (std::abs(documentRowRect(firstBodyRow + row).top() - expected) > 0.01)
            return false;
    }
    // Each row's share starts halfway through the spacing above its text.
    const qreal lead = (m_pitch - firstRow.height()) / 2;
    m_rowsTop = firstRow.top() - lead;
    m_windowTop = m_rowsTop + m_widest.size() * m_pitch;
    m_tail = m_document.size().height() - (m_windowTop + windowRowsInDocument() * m_pitch);
    // The template is painted at every row's place: whole pixels apart, so that
    // each row is drawn as the page would draw it, and without padding, so that
    // a cell's background is its text's block.
    if (m_templated && (!IsWholePixels(m_pitch) || !IsWholePixels(m_windowTop - m_rowsTop) ||
                        table->format().cellPadding() != 0)) {
        m_templated = false;
        return layOutWindow(0, std::min(rowCount(), rowsToFill(viewport()->height())));
    }
    return true;
}

int LazyPageView::windowRowsInDocument() const {
    return m_templated ? 1 : m_last - m_first;
}

// Where the laid out row that shows this row of the run starts in the document.
qreal LazyPageView::documentRowTop(int row) const {
    return m_windowTop + (m_templated ? 0 : row - m_first) * m_pitch;
}

int LazyPageView::rowAtPageY(qreal pageY) const {
    return m_pitch > 0 ? std::max(0, int((pageY - m_rowsTop) / m_pitch)) : 0;
}

// Rows enough to fill this height from the top of the run, with a few to spare;
// by a guess before any row is laid out.
int LazyPageView::rowsToFill(int height) const {
    const qreal pitch = m_pitch > 0        ? m_pitch
                        : m_pitchGuess > 0 ? m_pitchGuess
                                           : QFontMetricsF(font()).lineSpacing();
    return int(height / std::max<qreal>(pitch, 1)) + 1 + kSpareRowsOnOpening;
}

qreal LazyPageView::pageHeight() const {
    return m_rowsTop + rowCount() * m_pitch + m_tail;
}

std::optional<qreal> LazyPageView::documentY(qreal pageY) const {
    const qreal runEnd = m_rowsTop + rowCount() * m_pitch;
    if (pageY < m_rowsTop)
        return pageY;
    if (pageY >= runEnd)
        return pageY - runEnd + m_windowTop + windowRowsInDocument() * m_pitch;
    const int row = int((pageY - m_rowsTop) / m_pitch);
    if (row < m_first || row >= m_last)
        return std::nullopt;
    return documentRowTop(row) + (pageY - m_rowsTop - row * m_pitch);
}

// A page given while the view was hidden, once it has its size.
void LazyPageView::layOutFirstWindow() {
    if (m_last > 0 || rowCount() == 0)
        return;
    layOutWindow(0, std::min(rowCount(), rowsToFill(viewport()->height())));
    updateScrollBars();
}

void LazyPageView::ensureWindowCovers(int top, int bottom) {
    if (m_pitch <= 0 || rowCount() == 0)
        return;
    const int firstShown = std::clamp(int((top - m_rowsTop) / m_pitch), 0, rowCount());
    const int lastShown = std::clamp(int((bottom - m_rowsTop) / m_pitch) + 1, 0, rowCount());
    if (firstShown >= m_first && lastShown <= m_last)
        return;
    layOutWindow(std::max(0, firstShown - kSpareRows), std::min(rowCount(), lastShown + kSpareRows));
}

void LazyPageView::updateScrollBars() {
    const QSize size = viewport()->size();
    const QSizeF page(m_document.size().width(), rowCount() > 0 ? pageHeight() : 0);
    horizontalScrollBar()->setRange(0, std::max(0, qRound(page.width()) - size.width()));
    horizontalScrollBar()->setPageStep(size.width());
    verticalScrollBar()->setRange(0, std::max(0, qRound(page.height()) - size.height()));
    verticalScrollBar()->setPageStep(size.height());
}

QPointF LazyPageView::pageOffset() const {
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void LazyPageView::paintEvent(QPaintEvent*) {
    if (rowCount() == 0)
        return;
    layOutFirstWindow();
    const QPointF offset = pageOffset();
    ensureWindowCovers(int(offset.y()), int(offset.y()) + viewport()->height());
    QPainter painter(viewport());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The head, the window's rows (or each row on screen from the template) and the
    // tail, each where it lies on the page.
    struct Part {
        qreal pageTop, pageBottom, documentTop;
        int templatedRow = -1;
    };
    QVarLengthArray<Part, 64> parts;
    parts.append({0, m_rowsTop, 0});
    if (m_templated) {
        const int last = std::min(rowCount(), rowAtPageY(offset.y() + viewport()->height()) + 1);
        for (int row = rowAtPageY(offset.y()); row < last; ++row) {
            const qreal top = m_rowsTop + row * m_pitch;
            parts.append({top, top + m_pitch, m_windowTop, row});
        }
    } else {
        parts.append({m_rowsTop + m_first * m_pitch, m_rowsTop + m_last * m_pitch, m_windowTop});
    }
    const qreal runEnd = m_rowsTop + rowCount() * m_pitch;
    parts.append({runEnd, runEnd + m_tail, m_windowTop + windowRowsInDocument() * m_pitch});
    const QImage band = m_templated ? templateBand(offset.x(), context) : QImage();
    for (const Part& part : std::as_const(parts)) {
        const QRectF onPage(offset.x(), std::max(part.pageTop, offset.y()), viewport()->width(),
                            std::min(part.pageBottom, offset.y() + viewport()->height()) -
                                std::max(part.pageTop, offset.y()));
        if (onPage.height() <= 0)
            continue;
        const qreal shift = part.documentTop - part.pageTop;
        painter.save();
        painter.setClipRect(onPage.translated(-offset));
        if (part.templatedRow >= 0 && !band.isNull())
            painter.drawImage(QPointF(0, part.pageTop - offset.y()), band);
        painter.translate(-offset.x(), -offset.y() - shift);
        context.clip = onPage.translated(0, shift);
        if (part.templatedRow < 0 || band.isNull())
            m_document.documentLayout()->draw(&painter, context);
        if (part.templatedRow >= 0)
            paintOwnCells(painter, part.templatedRow);
        painter.restore();
    }
    if (m_current && hasFocus()) {
        PaintCellFocus(painter, shownCellRect(m_current->y(), m_current->x()), palette());
    }
}

// The template row as the page draws it on the view's background, for every row
// on screen; none when a row's place is not whole device pixels apart from the
// view's edge, where a copy would not be what the page draws.
QImage LazyPageView::templateBand(qreal offsetX,
                                  const QAbstractTextDocumentLayout::PaintContext& context) {
    const qreal ratio = viewport()->devicePixelRatioF();
    if (!IsWholePixels(m_rowsTop) || !IsWholePixels(ratio))
        return {};
    const QSize size(viewport()->width(), int(m_pitch));
    if (m_band.size() != size * ratio || m_bandOffsetX != offsetX ||
        m_bandBackground != viewport()->palette().color(viewport()->backgroundRole())) {
        m_bandOffsetX = offsetX;
        m_bandBackground = viewport()->palette().color(viewport()->backgroundRole());
        m_band = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
        m_band.setDevicePixelRatio(ratio);
        m_band.fill(m_bandBackground);
        QPainter painter(&m_band);
        painter.translate(-offsetX, -m_windowTop);
        QAbstractTextDocumentLayout::PaintContext bandContext = context;
        bandContext.clip = QRectF(offsetX, m_windowTop, size.width(), m_pitch);
        painter.setClipRect(bandContext.clip);
        m_document.documentLayout()->draw(&painter, bandContext);
    }
    return m_band;
}

// What is the row's own over its place in the template, in the document's
// coordinates: its swatch's colour and the texts that are not shared. The page
// fills a cell's background over the cell and draws its text as one line.
void LazyPageView::paintOwnCells(QPainter& painter, int row) const {
    const QTextTable* table = m_tables.value(0);
    const int tableRow = m_rows.headRows + int(m_widest.size());
    const QColor colour = QColor::fromString(m_rows.textOf(m_html, m_rows.backgrounds[row]));
    if (colour.isValid()) {
        const QTextTableCell cell = table->cellAt(tableRow, m_rows.backgroundColumn);
        painter.fillRect(BlockRectOf(m_document, cell).toRect(), colour);
    }
    painter.setPen(palette().color(QPalette::Text));
    for (int column = 0; column < m_rows.columns; ++column) {
        const TextSpan span = m_rows.cellTexts[qsizetype(row) * m_rows.columns + column];
        if (span.at < 0)
            continue; // shared, so the template's own
        const QString text = m_rows.textOf(m_html, span).toString();
        const QRectF block = BlockRectOf(m_document, table->cellAt(tableRow, column));
        QTextLayout layout(text, m_document.defaultFont());
        layout.setTextOption(m_document.defaultTextOption());
        layout.setFormats({{0, int(text.size()), m_cellFormats.value(column)}});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(block.width());
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        layout.draw(&painter, block.topLeft());
    }
}

void LazyPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (rowCount() == 0)
        return;
    if (m_last == 0) {
        layOutFirstWindow();
        return;
    }
    // One layout for the new size: the width, and enough rows for the height.
    const int lastShown = std::min(rowCount(), rowAtPageY(pageOffset().y() + viewport()->height()) + 1);
    const bool widthChanged =
        !qFuzzyCompare(m_document.pageSize().width(), qreal(viewport()->width()));
    if (widthChanged || lastShown > m_last)
        layOutWindow(m_first, std::max(m_last, std::min(rowCount(), lastShown + kSpareRowsOnOpening)));
    updateScrollBars();
}

void LazyPageView::scrollContentsBy(int, int) {
    viewport()->update();
}

LazyPageView::Hit LazyPageView::hitAt(QPoint viewportPos) const {
    const QPointF onPage = QPointF(viewportPos) + pageOffset();
    const std::optional<qreal> y = documentY(onPage.y());
    if (!y)
        return {};
    const QPointF docPos(onPage.x(), *y);
    Hit hit{m_document.documentLayout()->anchorAt(docPos),
            LinkedCellAt(m_document, m_tables, m_linkedCells, docPos), {}};
    const qreal runEnd = m_rowsTop + rowCount() * m_pitch;
    if (m_templated && onPage.y() >= m_rowsTop && onPage.y() < runEnd) {
        // The template stands for this row: its links are the row's own.
        const int row = rowAtPageY(onPage.y());
        if (!hit.anchor.isEmpty())
            hit.anchor = linkOf(row, ColumnAt(m_document, m_tables.value(0), docPos));
        if (hit.cell) {
            hit.cellLink = linkOf(row, hit.cell->column);
            hit.cell->row = m_rows.headRows + row;
        }
    } else if (hit.cell) {
        hit.cellLink = m_linkedCells.value(*hit.cell);
    }
    return hit;
}

void LazyPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPos = event->position().toPoint();
    m_pressed = hitAt(m_pressPos);
}

void LazyPageView::mouseReleaseEvent(QMouseEvent* event) {
    const Hit pressed = std::exchange(m_pressed, Hit{});
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !onFollow)
        return;
    if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    const Hit released = hitAt(pos);
    // A link in the text goes first, as in the text browser.
    if (!pressed.anchor.isEmpty() && released.anchor == pressed.anchor)
        onFollow(released.anchor);
    else if (pressed.anchor.isEmpty() && released.anchor.isEmpty() && pressed.cell &&
             released.cell == pressed.cell)
        onFollow(pressed.cellLink);
}

void LazyPageView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton)
        return;
    const Hit hit = hitAt(event->position().toPoint());
    viewport()->setCursor(!hit.anchor.isEmpty() || hit.cell ? Qt::PointingHandCursor
                                                            : m_defaultCursor);
}

// No text is selected in this view, so a right click has nothing to copy; no menu.
void LazyPageView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

QRect LazyPageView::cellRect(int row, int column) {
    if (row < 0 || row >= rowCount() || m_pitch <= 0)
        return {};
    const qreal rowTop = m_rowsTop + row * m_pitch;
    QScrollBar* bar = verticalScrollBar();
    if (rowTop < bar->value() || rowTop + m_pitch > bar->value() + viewport()->height())
        bar->setValue(int(rowTop + m_pitch / 2 - viewport()->height() / 2));
    ensureWindowCovers(bar->value(), bar->value() + viewport()->height());
    return shownCellRect(row, column);
}

QRect LazyPageView::shownCellRect(int row, int column) const {
    if (row < m_first || row >= m_last)
        return {};
    const QTextTable* table = m_tables.value(0);
    const int tableRow = m_rows.headRows + int(m_widest.size()) + (m_templated ? 0 : row - m_first);
    const QTextTableCell cell = table ? table->cellAt(tableRow, column) : QTextTableCell();
    if (!cell.isValid())
        return {};
    const QRectF block = BlockRectOf(m_document, cell);
    const qreal shift = documentRowTop(row) - (m_rowsTop + row * m_pitch);
    return block.translated(-pageOffset() - QPointF(0, shift)).toAlignedRect();
}

QString LazyPageView::linkOf(int row, int column) const {
    if (row < 0 || row >= rowCount())
        return {};
    return PlainRowCellLinks(QStringView(m_html).sliced(
                                 m_rows.rowBegins[row], m_rows.rowEnd(row) - m_rows.rowBegins[row]))
        .value(column);
}

void LazyPageView::setCurrent(int row, int column) {
    m_current = QPoint(column, row);
    cellRect(row, column); // into view
    viewport()->update();
}

// To the next cell in reading order that follows a link, from the current cell or
// from the edge of the screen; false past the first or last row.
bool LazyPageView::moveToLink(int step) {
    int row = 0;
    int column = 0;
    if (m_current) {
        row = m_current->y();
        column = m_current->x();
    } else if (m_pitch > 0) {
        const qreal edge = step > 0 ? verticalScrollBar()->value()
                                    : verticalScrollBar()->value() + viewport()->height();
        row = std::clamp(int((edge - m_rowsTop) / m_pitch), 0, rowCount() - 1);
        column = step > 0 ? -1 : m_rows.columns;
    }
    // Rows without links are rare; a long stretch of them ends the search.
    for (int cells = 0; cells < 64 * m_rows.columns; ++cells) {
        column += step;
        if (column < 0 || column >= m_rows.columns) {
            row += step;
            column = step > 0 ? 0 : m_rows.columns - 1;
        }
        if (row < 0 || row >= rowCount())
            return false;
        if (!linkOf(row, column).isEmpty()) {
            setCurrent(row, column);
            return true;
        }
    }
    return false;
}

bool LazyPageView::focusNextPrevChild(bool next) {
    if (rowCount() > 0 && moveToLink(next ? 1 : -1))
        return true;
    m_current.reset();
    viewport()->update();
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void LazyPageView::keyPressEvent(QKeyEvent* event) {
    if (!m_current) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (const QString link = linkOf(m_current->y(), m_current->x());
            !link.isEmpty() && onFollow)
            onFollow(link);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        setCurrent(std::clamp(m_current->y() + (event->key() == Qt::Key_Down ? 1 : -1), 0,
                              rowCount() - 1),
                   m_current->x());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        setCurrent(m_current->y(), std::clamp(m_current->x() +
                                                  (event->key() == Qt::Key_Right ? 1 : -1),
                                              0, m_rows.columns - 1));
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

QString LazyPageView::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount())
        return {};
    return PlainRowCellTexts(QStringView(m_html).sliced(
                                 m_rows.rowBegins[row], m_rows.rowEnd(row) - m_rows.rowBegins[row]))
        .value(column);
}
