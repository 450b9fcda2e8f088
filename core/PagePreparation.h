#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>
#include <tuple>

// Page preparation for the HTML view: Qt's rich-text parser reads less of HTML
// than a browser does, so a page is scanned once before it is shown. The scan
// finds the table cells that a link wraps (<a href=X><td>..</td></a>, which the
// parser drops), rewrites the size attributes it misreads, and finds the long
// run of plain rows that the view can lay out a screenful at a time.

/// A table cell by table (in the order their start tags appear), row and grid
/// column, numbered as QTextTable numbers them.
struct CellKey {
    int table = -1;
    int row = -1;
    int column = -1;
    friend bool operator<(const CellKey& a, const CellKey& b) {
        return std::tie(a.table, a.row, a.column) < std::tie(b.table, b.row, b.column);
    }
    friend bool operator==(const CellKey&, const CellKey&) = default;
};

/// Each wrapped cell and the link that wraps it, entities decoded.
using LinkedCells = QMap<CellKey, QString>;

/// A stretch of text a page's maker knows: `size` characters of the page's html
/// from `at`, or, with `at` negative, the whole of PlainRows::sharedTexts[-1 - at].
struct TextSpan {
    qsizetype at = 0;
    qsizetype size = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

/// The body rows of the page's first table when every one of them is plain:
/// cells of text and links only (no nested tags, no spans, no anchors, no
/// styles but a background colour and a cursor), all with one number of cells,
/// with nothing but blanks between them. Offsets are into PreparedPage::html.
struct PlainRows {
    qsizetype begin = 0;           // the first row's "<tr"
    qsizetype end = 0;             // just after the last row's "</tr>"
    QList<qsizetype> rowBegins;    // each row's "<tr"; a row runs to the next one or to end
    int headRows = 0;              // rows of the table before the run
    int columns = 0;
    // What the page's maker knows without a scan, else empty: a list of thousands
    // is then held as places in the html, not as strings of its own.
    // - Each row's cell texts, row after row, as PlainRowCellTexts gives them.
    QList<TextSpan> cellTexts;
    // - The cells a link wraps, one in linkColumn of every row, and each one's link
    //   (entities decoded). They are left out of PreparedPage::linkedCells.
    int linkColumn = -1;
    QList<TextSpan> links;
    // - Rows of one make: they differ only in those cell texts that stand in the
    //   html and in the background colour of backgroundColumn, as each row's
    //   style writes it. The view paints such rows from one laid out.
    int backgroundColumn = -1;
    QList<TextSpan> backgrounds;
    QStringList sharedTexts;

    qsizetype rowEnd(qsizetype row) const {
        return row + 1 < rowBegins.size() ? rowBegins[row + 1] : end;
    }
    QStringView textOf(QStringView html, TextSpan span) const {
        return span.at >= 0 ? html.sliced(span.at, span.size)
                            : QStringView(sharedTexts[-1 - span.at]);
    }
    QStringView cellText(QStringView html, qsizetype row, int column) const {
        return textOf(html, cellTexts[row * columns + column]);
    }
};

struct PreparedPage {
    QString html;
    LinkedCells linkedCells; // but those PlainRows::links holds
    std::optional<PlainRows> plainRows; // absent when some row is not plain
};

/// Every cell a link wraps on the page, those of its plain rows' links too.
LinkedCells AllLinkedCells(const PreparedPage& page);

/// The page's text from its bytes: the charset its BOM or meta tag names, else
/// UTF-8, and Latin-1 for a charset Qt does not know.
QString DecodePageBytes(const QByteArray& data);

/// The entities a link target may carry (numeric, amp, lt, gt, quot, apos,
/// nbsp) decoded as an HTML parser decodes them; others are left as written.
QString DecodeEntities(QStringView text);

/// Scans the page and returns it ready for Qt's parser: "1px" sizes become
/// "1", and a CSS width of a table or cell becomes its width attribute.
PreparedPage PreparePage(const QString& source);

/// The text of each cell of one plain row (see PlainRows), entities decoded
/// and blanks collapsed as the parser shows them.
QStringList PlainRowCellTexts(QStringView rowHtml);

/// The link each cell of one plain row follows when chosen: the first link in
/// its text, else the link that wraps it, else none (empty); entities decoded.
QStringList PlainRowCellLinks(QStringView rowHtml);
