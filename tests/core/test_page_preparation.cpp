/*
 * Qt Test cases for PreparePage and the helpers beside it. They check that pixel sizes in table
 * and cell tags become plain numbers, with a CSS width copied into a width attribute. They check
 * that links wrapped around cells are recorded by table, row and column, and that a table of like
 * rows is found with offsets into the rewritten html. Entity decoding and per-row cell texts and
 * links are covered too. The Describe helpers turn results into strings, so a failing QCOMPARE
 * prints a readable difference.
 */
#include "core/PagePreparation.h"

#include <QFile>
#include <QTest>

namespace {

// "table,row,column=href" for every wrapped cell, in order.
QStringList Describe(const LinkedCells& cells) {
    QStringList out;
    // The expected lists in wrappedCells_data follow this iteration order. The outer table's
    // "0,0,1" comes before the inner "1,0,0", even though the inner link appears first in the
    // source.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        out << QStringLiteral("%1,%2,%3=%4")
                   .arg(it.key().table)
                   .arg(it.key().row)
                   .arg(it.key().column)
                   .arg(it.value());
    return out;
}

// "N rows after H, C columns" or "none".
QString Describe(const PreparedPage& page) {
    // A page that is not a run of like rows has no plainRows, and that is shown as "none".
    if (!page.plainRows)
        return QStringLiteral("none");
    // For example, the saved colours fixture gives "3 rows after 1, 3 columns": the count of row
    // offsets, then the head rows, then the cells per row.
    return QStringLiteral("%1 rows after %2, %3 columns")
        .arg(page.plainRows->rowBegins.size())
        .arg(page.plainRows->headRows)
        .arg(page.plainRows->columns);
}

QString ReadFixture(const QString& name) {
    QFile file(QStringLiteral(TINTEL_TEST_DATA "/collections_view/") + name);
    // An unreadable fixture yields an empty string, so its test fails on the compare instead of
    // crashing. The bytes go through DecodePageBytes, as a real page's would.
    return file.open(QIODevice::ReadOnly) ? DecodePageBytes(file.readAll()) : QString();
}

// One body row in the shape the plain-rows check accepts: a colour text cell, a swatch cell
// wrapped in a link to the colour, and a cell holding a delete link. That makes three cells.
const QString kRow = QStringLiteral("<tr><td>#FF4500</td><a href=#FF4500><td style=cursor:pointer;"
                                    "background-color:#FF4500>&nbsp;</td></a><td><a "
                                    "href=del#FF4500>&nbsp;&nbsp;X</a></td></tr>");

QString Body(const QString& rows) {
    // Wraps rows in a table with a one-row head of three th cells, which gives "after 1, 3
    // columns". Its "border=1px" is shrunk by PreparePage, which shifts every later offset by two.
    return QStringLiteral("<table border=1px><thead><tr><th>V</th><th>C</th><th>D</th></tr>"
                          "</thead><tbody>") +
           rows + QStringLiteral("</tbody></table>");
}

} // namespace

class TestPagePreparation : public QObject {
    Q_OBJECT
private slots:
    void sizeAttributes_data();
    void sizeAttributes();
    void wrappedCells_data();
    void wrappedCells();
    void plainRows_data();
    void plainRows();
    void rowOffsetsFollowTheEdits();
    void entities_data();
    void entities();
    void cellTexts();
    void cellLinks();
};

// Each row is an input and the exact html PreparePage should return for it.
void TestPagePreparation::sizeAttributes_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("html");

    // "1px" loses its unit, and width:150px from the style is added at the end of the tag as
    // width="150". font-size is left alone.
    QTest::newRow("pixels and a CSS width")
        << "<table border=1px style='width:150px;font-size:9pt'>"
        << "<table border=1 style='width:150px;font-size:9pt' width=\"150\">";
    // Quotes stay as written, while blanks around the value and the case of the unit are ignored:
    // ' 3 PX ' becomes '3'.
    QTest::newRow("quoted pixels") << "<table cellpadding=\"2px\" cellspacing=' 3 PX '>"
                                   << "<table cellpadding=\"2\" cellspacing='3'>";
    QTest::newRow("percent width of a cell")
        << "<td style=\"width: 40%\">" << "<td style=\"width: 40%\" width=\"40%\">";
    // An explicit width attribute is kept, and the style width is then not copied.
    QTest::newRow("width attribute wins") << "<td width=10 style=width:20px>"
                                          << "<td width=10 style=width:20px>";
    QTest::newRow("other tags untouched") << "<img width=5px><div style=width:9px>"
                                          << "<img width=5px><div style=width:9px>";
    QTest::newRow("em is no pixel") << "<table border=1em>" << "<table border=1em>";
    // Markup inside a comment is left unedited; only the real tag after it changes.
    QTest::newRow("inside a comment") << "<!-- <table border=1px> --><table border=2px>"
                                      << "<!-- <table border=1px> --><table border=2>";
}

void TestPagePreparation::sizeAttributes() {
    QFETCH(QString, source);
    QFETCH(QString, html);
    QCOMPARE(PreparePage(source).html, html);
}

void TestPagePreparation::wrappedCells_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("cells");

    // Counts start at 0, so "0,0,1" is the second cell of the first row of the first table.
    QTest::newRow("link around a cell")
        << "<table><tr><td>a</td><a href=#F0><td>b</td></a></tr></table>"
        << QStringList{"0,0,1=#F0"};
    QTest::newRow("link inside a cell is no wrap")
        << "<table><tr><td><a href=#F0>b</a></td></tr></table>" << QStringList{};
    // The href's entities are decoded, so &amp; gives & and &#x43; gives C. The table here is
    // never closed.
    QTest::newRow("entities decoded") << "<table><tr><a href='#A&amp;B&#x43;'><td>x</td></a></tr>"
                                      << QStringList{"0,0,0=#A&BC"};
    // A colspan of 2 takes columns 0 and 1, so the wrapped cell is column 2.
    QTest::newRow("after a colspan")
        << "<table><tr><td colspan=2>a</td><a href=#1><td>b</td></a></tr></table>"
        << QStringList{"0,0,2=#1"};
    // The rowspan still fills column 0 of the second row, so "c" lands in column 1.
    QTest::newRow("beside a rowspan")
        << "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><a href=#2><td>c</td></a></tr>"
        << QStringList{"0,1,1=#2"};
    // Tables are numbered in the order their start tags appear: the outer table is 0 and the inner
    // one is 1.
    QTest::newRow("nested tables numbered by start tag")
        << "<table><tr><td><table><tr><a href=#in><td>i</td></a></tr></table></td>"
           "<a href=#out><td>o</td></a></tr></table>"
        << QStringList{"0,0,1=#out", "1,0,0=#in"};
    // A link closed before the cell begins wraps nothing.
    QTest::newRow("link closed before the cell")
        << "<table><tr><a href=#1></a><td>x</td></tr></table>" << QStringList{};
    // Markup inside script text or a comment is not parsed, so the only table counted is the last
    // one, numbered 0.
    QTest::newRow("script and comment skipped")
        << "<script><table><tr><a href=#s><td></script><!-- <a href=#c> -->"
           "<table><tr><a href=#y><td>y</td></a></tr></table>"
        << QStringList{"0,0,0=#y"};
}

void TestPagePreparation::wrappedCells() {
    QFETCH(QString, source);
    QFETCH(QStringList, cells);
    QCOMPARE(Describe(PreparePage(source).linkedCells), cells);
}

void TestPagePreparation::plainRows_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("rows");

    QTest::newRow("saved colours page") << ReadFixture("saved.html") << "3 rows after 1, 3 columns";
    // Line breaks and blanks between rows still count as a run of rows.
    QTest::newRow("rows apart by blanks") << Body(kRow + "\r\n " + kRow)
                                          << "2 rows after 1, 3 columns";
    // A row with an empty colour, empty href and empty background-color still fits the pattern.
    QTest::newRow("empty colour line")
        << Body(kRow + "<tr><td></td><a href=><td style=cursor:pointer;background-color:>&nbsp;"
                       "</td></a><td><a href=del>&nbsp;&nbsp;X</a></td></tr>")
        << "2 rows after 1, 3 columns";
    // Each row from here on breaks the pattern in one way, and any single break makes the whole
    // page "none".
    QTest::newRow("markup in a line") << Body(kRow + "<tr><td><b>x</b></td><td>a</td><td>b</td></tr>")
                                      << "none";
    QTest::newRow("text between rows") << Body(kRow + "x" + kRow) << "none";
    QTest::newRow("heading cell in the body")
        << Body(kRow + "<tr><th>x</th><td>a</td><td>b</td></tr>") << "none";
    QTest::newRow("other number of cells") << Body(kRow + "<tr><td>x</td><td>a</td></tr>")
                                           << "none";
    QTest::newRow("a span") << Body(kRow + "<tr><td colspan=2>x</td><td>a</td></tr>") << "none";
    QTest::newRow("a font size")
        << Body(kRow + "<tr><td style=font-size:30pt>x</td><td>a</td><td>b</td></tr>") << "none";
    // An anchor outside the table, even one without href, is enough to refuse the page.
    QTest::newRow("an anchor elsewhere") << "<a name=top></a>" + Body(kRow) << "none";
    QTest::newRow("a row never closed") << Body(kRow + "<tr><td>x</td><td>a</td><td>b</td>")
                                        << "none";
    // A table without thead and tbody has no body rows to find.
    QTest::newRow("no body") << "<table><tr><td>x</td></tr></table>"
                             << "none";
}

void TestPagePreparation::plainRows() {
    QFETCH(QString, source);
    QFETCH(QString, rows);
    QCOMPARE(Describe(PreparePage(source)), rows);
}

// The table tag's "1px" shrinks ahead of the rows; their offsets are into the result.
void TestPagePreparation::rowOffsetsFollowTheEdits() {
    const PreparedPage page = PreparePage(Body(kRow + kRow));
    QVERIFY(page.plainRows);
    const PlainRows& rows = *page.plainRows;
    // Each slice from a row's begin to rowEnd must equal kRow exactly. This holds only if the
    // offsets are measured in page.html after the "1px" edit, not in the source.
    for (qsizetype i = 0; i < rows.rowBegins.size(); ++i)
        QCOMPARE(page.html.sliced(rows.rowBegins[i], rows.rowEnd(i) - rows.rowBegins[i]), kRow);
}

void TestPagePreparation::entities_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    // &nbsp; decodes to U+00A0, not to a plain space.
    QTest::newRow("named") << "&lt;&amp;&gt;&quot;&apos;&nbsp;" << "<&>\"'\u00a0";
    // Decimal, x and X hex forms are all accepted, and a code point above U+FFFF becomes a
    // surrogate pair in the QString.
    QTest::newRow("numeric") << "&#65;&#x42;&#X63;&#128512;" << "ABc\U0001F600";
    // An unknown name, or a known name without its closing semicolon, is kept as written.
    QTest::newRow("unknown kept") << "&bogus;&amp" << "&bogus;&amp";
    // Numbers that are not valid code points, such as zero or one past U+10FFFF, are left as
    // written.
    QTest::newRow("invalid code points kept") << "&#0;&#55296;&#x110000;"
                                              << "&#0;&#55296;&#x110000;";
}

void TestPagePreparation::entities() {
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeEntities(text), decoded);
}

void TestPagePreparation::cellTexts() {
    // Tags are dropped and entities decoded, so the swatch cell's &nbsp; becomes U+00A0.
    QCOMPARE(PlainRowCellTexts(kRow),
             (QStringList{"#FF4500", QStringLiteral("\u00a0"), QStringLiteral("\u00a0\u00a0X")}));
    // Runs of whitespace, including CR LF, become one space and the ends are trimmed. An empty
    // cell gives an empty string.
    QCOMPARE(PlainRowCellTexts(u"<tr><td>  a \r\n b </td><td></td></tr>"),
             (QStringList{"a b", ""}));
    // A cell left open ends with its row.
    QCOMPARE(PlainRowCellTexts(u"<tr><td>a<td>b</tr>"), (QStringList{"a", "b"}));
}

void TestPagePreparation::cellLinks() {
    // The first cell has no link. The second gets the link wrapped around it, and the third the
    // link inside its text.
    QCOMPARE(PlainRowCellLinks(kRow), (QStringList{"", "#FF4500", "del#FF4500"}));
    // The link in a cell's text goes before the one around the cell.
    QCOMPARE(PlainRowCellLinks(u"<tr><a href=#1><td><a href='a&amp;b'>x</a></td></a>"
                               u"<a href=#2></a><td>y</td></tr>"),
             (QStringList{"a&b", ""}));
}

// Runs the slots under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestPagePreparation)
#include "test_page_preparation.moc"
