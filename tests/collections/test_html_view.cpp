/*
 * Tests HtmlView's navigation as its handlers see it. A Recorder logs each "before" and "complete"
 * event with its address, and can cancel through cancelIf. The tests cover plain, file and res:
 * addresses, fragments, cancels that must leave the page and its scroll position alone, handlers
 * that navigate elsewhere or delete the view, and malformed pages. The helpers find points to
 * click in the browser's viewport: a table cell's first line, some text inside a cell, a link, or
 * the edges of a cell's colour area. They turn document positions into viewport coordinates by
 * subtracting the scroll offset. The clipboard is cleared before each test.
 */
#include "tests/collections/HtmlViewTest.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextFrame>

namespace {

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    // Depth first, with a parent table listed before the tables nested in it, so index 0 is the
    // first table in the document.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        CollectTables(child, tables);
    }
}

QTextTableCell CellOf(QTextBrowser* browser, int table, int row, int column) {
    QTextTable* found = TableOf(browser, table);
    // A missing table gives an invalid cell, which CellLineRect turns into an empty rectangle.
    return found ? found->cellAt(row, column) : QTextTableCell();
}

QPoint ScrollOffset(QTextBrowser* browser) {
    return {browser->horizontalScrollBar()->value(), browser->verticalScrollBar()->value()};
}

// The middle of the first character of text inside the cell.
QPoint TextPoint(QTextBrowser* browser, int table, int row, int column, const QString& text) {
    const QTextTableCell cell = CellOf(browser, table, row, column);
    QTextCursor found = browser->document()->find(text, cell.firstCursorPosition());
    // Text that cannot be found gives (-1, -1), a point outside the viewport.
    if (found.isNull())
        return {-1, -1};
    QTextCursor at(browser->document());
    at.setPosition(found.selectionStart());
    const QRect first = browser->cursorRect(at);
    at.movePosition(QTextCursor::NextCharacter);
    const QRect next = browser->cursorRect(at);
    // Halfway between the caret before and after the first character lands on its middle; for
    // example, carets at x = 40 and x = 48 give x = 44.
    return {(first.x() + next.x()) / 2, first.center().y()};
}

// The last pixel of the colour under start, walking by (dx, dy).
QPoint EdgeOfColour(const QImage& image, QPoint start, int dx, int dy) {
    const QRgb colour = image.pixel(start);
    QPoint p = start;
    // Walks while the next pixel is inside the image and has the same colour, so it stops on the
    // last matching pixel and never leaves the image.
    while (image.valid(p + QPoint(dx, dy)) && image.pixel(p + QPoint(dx, dy)) == colour)
        p += QPoint(dx, dy);
    return p;
}

} // namespace

QTextBrowser* BrowserOf(HtmlView& view) {
    return view.findChild<QTextBrowser*>();
}

QTextTable* TableOf(QTextBrowser* browser, int table) {
    QList<QTextTable*> tables;
    CollectTables(browser->document()->rootFrame(), tables);
    // An index past the last table gives nullptr.
    return table < tables.size() ? tables[table] : nullptr;
}

QRect CellLineRect(QTextBrowser* browser, int table, int row, int column) {
    const QTextTableCell cell = CellOf(browser, table, row, column);
    if (!cell.isValid())
        return {};
    const QRectF r = browser->document()->documentLayout()->blockBoundingRect(
        cell.firstCursorPosition().block());
    // blockBoundingRect is in document coordinates. Subtracting the scroll bars' values moves it
    // into the viewport, where the clicks land.
    return r.toRect().translated(-ScrollOffset(browser));
}

QPoint LinkPoint(QTextBrowser* browser, const QString& linkText) {
    const QTextCursor found = browser->document()->find(linkText);
    if (found.isNull())
        return {-1, -1};
    QTextCursor at(browser->document());
    // One position in from the match, so the caret's rectangle lies inside the link and not at its
    // boundary with the text before it.
    at.setPosition(found.selectionStart() + 1);
    return browser->cursorRect(at).center();
}

// where is "text:" plus text to find, "centre", "topleft", or anything else for the bottom-right
// corner.
QPoint ClickPoint(QTextBrowser* browser, int table, int row, int column, const QString& where) {
    if (where.startsWith(u"text:"))
        return TextPoint(browser, table, row, column, where.mid(5));
    const QPoint centre = CellLineRect(browser, table, row, column).center();
    if (where == u"centre")
        return centre;
    const QImage image = browser->viewport()->grab().toImage();
    // From the centre of the cell's first line, "topleft" walks left and up to the last pixel of
    // the same colour, which gives the corner of the coloured area. Any other word walks right and
    // down instead.
    const int step = where == u"topleft" ? -1 : 1;
    return {EdgeOfColour(image, centre, step, 0).x(), EdgeOfColour(image, centre, 0, step).y()};
}

std::unique_ptr<HtmlView> ShownView(QSize size) {
    auto view = std::make_unique<HtmlView>();
    view->resize(size);
    view->show();
    // A view that never becomes exposed gives nullptr, which each test rejects with QVERIFY before
    // use.
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

QString PageAddress(const QString& page) {
    // The page name "res" stands for kResPage; any other name is a file in the test data
    // directory.
    return page == u"res" ? kResPage : DataPath(page);
}

QStringList Expand(QStringList events, const QString& page) {
    // Fills in the {page} and {dir} placeholders in each expected event, so "before {dir}/x"
    // becomes kDataDir followed by "/x".
    for (QString& e : events)
        e.replace(QStringLiteral("{page}"), page).replace(QStringLiteral("{dir}"), kDataDir);
    return events;
}

void ClickLeft(QTextBrowser* browser, QPoint at) {
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    // Lets queued events from the click run before the caller checks the recorder or the page.
    QCoreApplication::processEvents();
}

void TestHtmlView::init() {
    QGuiApplication::clipboard()->clear();
}

void TestHtmlView::loadRaisesBeforeThenComplete() {
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    QString textWhenAsked = QStringLiteral("not asked");
    connect(view.get(), &HtmlView::BeforeNavigate2, view.get(),
            [&](const QString&, bool&) { textWhenAsked = browser->toPlainText(); });
    Recorder recorder(*view);
    const QString page = DataPath("saved.html");

    view->Navigate(page);

    QCOMPARE(recorder.events, QStringList({"before " + page, "complete " + page}));
    // The text is still empty here, so the handler was asked before anything was loaded.
    QCOMPARE(textWhenAsked, QString()); // asked before the page was loaded
    QVERIFY(browser->toPlainText().contains("#123456"));
}

void TestHtmlView::localAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("events");

    const QString page = DataPath("saved.html");
    QTest::newRow("plain path") << page << QStringList{"before " + page, "complete " + page};
    // A file URL is reported in its events as the plain local path.
    QTest::newRow("file URL, reported as path")
        << QUrl::fromLocalFile(page).toString()
        << QStringList{"before " + page, "complete " + page};
    QTest::newRow("path with fragment")
        << page + "#FF4500"
        << QStringList{"before " + page + "#FF4500", "complete " + page + "#FF4500"};
    // A missing file, a directory and a non-file scheme raise only the before event, and no page
    // loads.
    QTest::newRow("missing file") << DataPath("missing.html")
                                  << QStringList{"before " + DataPath("missing.html")};
    QTest::newRow("directory") << kDataDir << QStringList{"before " + kDataDir};
    QTest::newRow("other scheme") << "http://example.invalid/a.html"
                                  << QStringList{"before http://example.invalid/a.html"};
}

void TestHtmlView::localAddresses() {
    QFETCH(QString, address);
    QFETCH(QStringList, events);
    auto view = ShownView();
    QVERIFY(view);
    Recorder recorder(*view);

    view->Navigate(address);

    QCOMPARE(recorder.events, events);
    // The saved page's text (#123456) shows only when a complete event was reported.
    const bool loaded = events.last().startsWith(u"complete");
    QCOMPARE(BrowserOf(*view)->toPlainText().contains("#123456"), loaded);
}

void TestHtmlView::resAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loads");

    QTest::newRow("program directory") << kResPage << true;
    QTest::newRow("windows-style directory") << "res://C:\\Tools\\Tintel.exe/V.HTM" << true;
    // The fragment starts at the first "#", as the pages' handlers read it.
    QTest::newRow("directory with #") << "res:///opt/a#b/Tintel.exe/V.HTM" << false;
    QTest::newRow("executable name in other case") << "res:///opt/tintel/tintel.exe/V.HTM" << false;
    QTest::newRow("with fragment") << kResPage + "#F0F8FF" << true;
    QTest::newRow("other executable name") << "res:///opt/tintel/Other.exe/V.HTM" << false;
    QTest::newRow("missing page") << "res:///opt/tintel/Tintel.exe/NONE.HTM" << false;
    QTest::newRow("no page name") << "res:///opt/tintel/Tintel.exe/" << false;
}

void TestHtmlView::resAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, loads);
    auto view = ShownView();
    QVERIFY(view);
    Recorder recorder(*view);

    view->Navigate(address);

    QStringList expected{"before " + address};
    if (loads)
        expected << "complete " + address;
    QCOMPARE(recorder.events, expected);
    // Only the res page that loads shows "AliceBlue".
    QCOMPARE(BrowserOf(*view)->toPlainText().contains("AliceBlue"), loads);
}

void TestHtmlView::cancelKeepsPage_data() {
    QTest::addColumn<QString>("startPage");
    // "navigate <file>", "link <text>" or "cell <table> <row> <column> <where>"
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("cancelled");
    QTest::addColumn<QString>("textAfter");

    // With no start page, the cancelled first load leaves the browser empty.
    QTest::newRow("first load") << ""
                                << "navigate saved.html" << DataPath("saved.html") << "";
    QTest::newRow("load over a page")
        << "anchors.html"
        << "navigate saved.html" << DataPath("saved.html") << "Far away";
    QTest::newRow("link to another page")
        << "anchors.html"
        << "link to saved" << DataPath("saved.html") << "Far away";
    // Clicking the swatch in table 0, row 1, column 1 navigates to the page's #FF4500 fragment,
    // and that navigation is cancelled too.
    QTest::newRow("swatch click") << "saved.html"
                                  << "cell 0 1 1 centre" << DataPath("saved.html") + "#FF4500"
                                  << "#FFFFFF";
}

void TestHtmlView::cancelKeepsPage() {
    QFETCH(QString, startPage);
    QFETCH(QString, action);
    QFETCH(QString, cancelled);
    QFETCH(QString, textAfter);
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    if (!startPage.isEmpty())
        view->Navigate(DataPath(startPage));
    // The scroll position before the action; a cancelled navigation must leave it where it was.
    const int scrolled = browser->verticalScrollBar()->value();
    Recorder recorder(*view);
    // Every navigation from here on is cancelled.
    recorder.cancelIf = [](const QString&) { return true; };

    const QStringList words = action.split(u' ');
    if (words[0] == u"navigate") {
        view->Navigate(DataPath(words[1]));
    } else if (words[0] == u"link") {
        ClickLeft(browser, LinkPoint(browser, words.mid(1).join(u' ')));
    } else {
        ClickLeft(browser, ClickPoint(browser, words[1].toInt(), words[2].toInt(), words[3].toInt(),
                                      words[4]));
    }

    // A cancel gives its before event and never a complete.
    QCOMPARE(recorder.events, QStringList{"before " + cancelled});
    if (textAfter.isEmpty())
        QCOMPARE(browser->toPlainText(), QString());
    else
        QVERIFY(browser->toPlainText().contains(textAfter));
    QCOMPARE(browser->verticalScrollBar()->value(), scrolled);
}

void TestHtmlView::fragmentMoveNeitherReloadsNorScrolls() {
    auto view = ShownView({240, 120});
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(kResPage);
    QScrollBar* bar = browser->verticalScrollBar();
    // The res page must be taller than the 240 by 120 view, or there would be nothing to scroll.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    // A reload would change the document's contents, so zero contentsChange signals show that the
    // fragment moves did not reload it.
    QSignalSpy reloads(browser->document(), &QTextDocument::contentsChange);
    Recorder recorder(*view);

    // The last row, in view at the bottom of the page.
    ClickLeft(browser, ClickPoint(browser, 0, 12, 2, "centre"));
    view->Navigate(kResPage + "#F0F8FF");

    QCOMPARE(recorder.events,
             QStringList({"before " + kResPage + "#9ACD32", "complete " + kResPage + "#9ACD32",
                          "before " + kResPage + "#F0F8FF", "complete " + kResPage + "#F0F8FF"}));
    QCOMPARE(reloads.count(), 0);
    QCOMPARE(bar->value(), scrolled);
}

void TestHtmlView::fragmentScrollsToAnchor() {
    auto view = ShownView({240, 200});
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    const QString page = DataPath("anchors.html");

    view->Navigate(page + "#far");

    // Opening at #far scrolls well down the page; opening the same page with no fragment goes back
    // to the top.
    QVERIFY(browser->verticalScrollBar()->value() > 1000);
    view->Navigate(page);
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
}

void TestHtmlView::directoryWithHash() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // A "#" in the directory name must stay part of the path rather than start a fragment.
    const QString directory = temp.path() + "/a#b";
    QVERIFY(QDir().mkpath(directory));
    const QString page = directory + "/tntmp.html";
    QVERIFY(QFile::copy(DataPath("saved.html"), page));
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    Recorder recorder(*view);

    view->Navigate(page);
    ClickLeft(browser, ClickPoint(browser, 0, 1, 1, "centre"));
    ClickLeft(browser, ClickPoint(browser, 0, 3, 2, "text:X"));

    // The X in row 3, column 2 links to del#123456 in the same directory, and only its before
    // event follows, as for a missing file.
    QCOMPARE(recorder.events,
             QStringList({"before " + page, "complete " + page, "before " + page + "#FF4500",
                          "complete " + page + "#FF4500", "before " + directory + "/del#123456"}));
}

void TestHtmlView::handlerMayDestroyView_data() {
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<bool>("inComplete");

    QTest::newRow("load, before") << false << false;
    QTest::newRow("load, complete") << false << true;
    QTest::newRow("swatch click, before") << true << false;
    QTest::newRow("swatch click, complete") << true << true;
}

// A deletion reloads the saved colours window from within the view's own event.
void TestHtmlView::handlerMayDestroyView() {
    QFETCH(bool, byClick);
    QFETCH(bool, inComplete);
    auto owned = ShownView();
    QVERIFY(owned);
    // Ownership passes to a QPointer so the handler's delete is the only deletion, and the pointer
    // turns null once the view is gone.
    QPointer<HtmlView> view = owned.release();
    QTextBrowser* browser = BrowserOf(*view);
    const QString page = DataPath("saved.html");
    QPoint swatch;
    if (byClick) {
        view->Navigate(page);
        swatch = ClickPoint(browser, 0, 1, 1, "centre");
    }
    // Deletes the view from inside its own signal, as reloading the saved colours window does.
    auto destroy = [&] { delete view.data(); };
    if (inComplete)
        connect(view, &HtmlView::NavigateComplete2, destroy);
    else
        connect(view, &HtmlView::BeforeNavigate2, destroy);

    if (byClick)
        ClickLeft(browser, swatch);
    else
        view->Navigate(page);

    QVERIFY(view.isNull());
}

void TestHtmlView::navigationFromHandlerWins() {
    auto view = ShownView();
    QVERIFY(view);
    const QString saved = DataPath("saved.html");
    const QString anchors = DataPath("anchors.html");
    Recorder recorder(*view);
    // A handler that navigates elsewhere while asked about saved.html replaces that navigation.
    connect(view.get(), &HtmlView::BeforeNavigate2, view.get(), [&](const QString& url, bool&) {
        if (url == saved)
            view->Navigate(anchors);
    });

    view->Navigate(saved);

    QCOMPARE(recorder.events,
             QStringList({"before " + saved, "before " + anchors, "complete " + anchors}));
    QVERIFY(BrowserOf(*view)->toPlainText().contains("Far away"));
}

void TestHtmlView::malformedPagesLoad_data() {
    QTest::addColumn<QByteArray>("source");

    // Each row is written to a file as raw bytes and must still load, giving a before and then a
    // complete event.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("comment never closed") << QByteArray("<table><tr><!-- <td>x</td>");
    QTest::newRow("tag never closed") << QByteArray("<table><tr><a href='#FF0000");
    QTest::newRow("value never closed") << QByteArray("<table><tr><a href=\"#1><td>x</td></a>");
    QTest::newRow("closing tags only") << QByteArray("</table></tr></td></a><td>x</td></a>");
    QTest::newRow("cells outside a table") << QByteArray("<td>x</td><a href=#1><td>y</td></a>");
    QTest::newRow("link never closed") << QByteArray("<table><tr><a href=#1><td>x<td>y</table>");
    QTest::newRow("odd brackets") << QByteArray("a < b > c <> <= <3 </ <!x <?y");
    QTest::newRow("odd spans") << QByteArray("<table><tr><td colspan=-3 rowspan=x>a</td><a "
                                             "href=#2><td rowspan=0>b</td></a></tr></table>");
    QTest::newRow("broken entities")
        << QByteArray("<table><tr><a href='&#0;&#xFFFFFFF;&#55296;&bogus;'>"
                      "<td>x</td></a></tr></table>");
    QTest::newRow("not UTF-8") << QByteArray("<table><tr><td>\xff\xfe\xc3</td></tr></table>");
}

void TestHtmlView::malformedPagesLoad() {
    QFETCH(QByteArray, source);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString page = temp.filePath("page.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source);
    file.close();
    auto view = ShownView();
    QVERIFY(view);
    Recorder recorder(*view);

    view->Navigate(page);
    // Clicks over the whole page find their way or nothing, without harm.
    QTextBrowser* browser = BrowserOf(*view);
    // Ten clicks at x = 20, for y = 2, 8, ..., 56, down the top of the page.
    for (int y = 2; y < 60; y += 6)
        ClickLeft(browser, {20, y});

    // The clicks may add events of their own, so only the first two are checked exactly.
    QVERIFY(recorder.events.size() >= 2);
    QCOMPARE(recorder.events.mid(0, 2), QStringList({"before " + page, "complete " + page}));
}

QTEST_MAIN(TestHtmlView)
