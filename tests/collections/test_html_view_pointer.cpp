// The pointer and the keyboard on a page: which clicks and keys navigate, what
// the swatches and tables look like, the context menu and the hand cursor.

#include "tests/collections/HtmlViewTest.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

// Each row clicks one spot in one cell and lists the navigation events the recorder must then
// hold. The table counts tables in document order, and row and column count grid cells. The where
// value is "centre", "topleft", "bottomright" or "text:" followed by text in the cell. The {page}
// and {dir} placeholders are filled in by Expand in clicks. An empty list means the click must not
// navigate at all.
void TestHtmlView::clicks_data() {
    QTest::addColumn<QString>("page"); // a fixture file, or "res" for V.HTM by res:
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("events");

    const QStringList none;
    // A swatch link points at the page itself with the colour as fragment, so the navigation
    // completes: swatch("FF4500") gives "before {page}#FF4500" and "complete {page}#FF4500".
    auto swatch = [](const QString& fragment) {
        return QStringList{"before {page}#" + fragment, "complete {page}#" + fragment};
    };
    // The saved colours page: swatch cells wrapped in links, delete marks as plain links.
    QTest::newRow("saved: swatch centre")
        << "saved.html" << 0 << 1 << 1 << "centre" << swatch("FF4500");
    QTest::newRow("saved: white swatch")
        << "saved.html" << 0 << 2 << 1 << "centre" << swatch("FFFFFF");
    // The corner rows check that the whole swatch cell is the link, not only its middle.
    QTest::newRow("saved: swatch top left")
        << "saved.html" << 0 << 3 << 1 << "topleft" << swatch("123456");
    QTest::newRow("saved: swatch bottom right")
        << "saved.html" << 0 << 1 << 1 << "bottomright" << swatch("FF4500");
    // No file "del" exists, so the delete link goes nowhere; the handler acts on the address.
    QTest::newRow("saved: delete mark")
        << "saved.html" << 0 << 1 << 2 << "text:X" << QStringList{"before {dir}/del#FF4500"};
    // Neither the value cell nor the heading carries a link, so a click there records nothing.
    QTest::newRow("saved: value cell") << "saved.html" << 0 << 1 << 0 << "centre" << none;
    QTest::newRow("saved: heading") << "saved.html" << 0 << 0 << 1 << "centre" << none;
    // The named colours page, from the resources.
    QTest::newRow("res: first swatch") << "res" << 0 << 1 << 2 << "centre" << swatch("F0F8FF");
    QTest::newRow("res: swatch after a name with a blank")
        << "res" << 0 << 4 << 2 << "bottomright" << swatch("CD5C5C");
    QTest::newRow("res: value cell") << "res" << 0 << 1 << 1 << "centre" << none;
    // Spanning cells shift the grid columns; a nested table has its own cells.
    QTest::newRow("spans: after a colspan")
        << "spans.html" << 0 << 0 << 2 << "bottomright" << swatch("AA0000");
    QTest::newRow("spans: beside a rowspan")
        << "spans.html" << 0 << 1 << 2 << "topleft" << swatch("00AA00");
    QTest::newRow("spans: under a rowspan")
        << "spans.html" << 0 << 2 << 1 << "centre" << swatch("0000AA");
    // Table index 1 is the nested table, which ClickPoint addresses on its own and not through the
    // outer grid.
    QTest::newRow("spans: nested table")
        << "spans.html" << 1 << 0 << 1 << "bottomright" << swatch("CC&00");
    // Reported as written: a URL would have decoded the %41 and escaped the blank.
    QTest::newRow("spans: link text as written")
        << "spans.html" << 0 << 3 << 1 << "text:d" << QStringList{"before {dir}/del#FF%41 x"};
    QTest::newRow("spans: plain cell after linked")
        << "spans.html" << 0 << 2 << 2 << "centre" << none;
    QTest::newRow("spans: the rowspan cell") << "spans.html" << 0 << 1 << 0 << "centre" << none;
    // "text:outer" aims at the outer cell's own text, outside the nested table, where no link
    // lies.
    QTest::newRow("spans: cell holding the nested table")
        << "spans.html" << 0 << 3 << 0 << "text:outer" << none;
    QTest::newRow("spans: plain cell in the last row")
        << "spans.html" << 0 << 3 << 2 << "centre" << none;
}

// The page is loaded, then a recorder is attached, then one left click is made at the chosen spot.
// The events recorded are compared with the row's list after its placeholders are filled with the
// page address.
void TestHtmlView::clicks() {
    QFETCH(QString, page);
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, where);
    QFETCH(QStringList, events);
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(PageAddress(page));
    // The recorder is made after Navigate, so the compared events are only those of the click.
    Recorder recorder(*view);
    const QPoint at = ClickPoint(browser, table, row, column, where);
    // A spot outside the viewport would never reach the page, and the test would pass for the
    // wrong reason.
    QVERIFY(browser->viewport()->rect().contains(at));

    ClickLeft(browser, at);

    QCOMPARE(recorder.events, Expand(events, PageAddress(page)));
}

// The fragment row stays on anchors.html. The "other page" row loads saved.html, whose text then
// holds "#FF4500". The missing page gets only a "before" event, and the old text, "Far away",
// stays shown.
void TestHtmlView::linksOnLocalPage_data() {
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("textAfter");

    const QString page = DataPath("anchors.html");
    QTest::newRow("fragment") << "go far"
                              << QStringList{"before " + page + "#far", "complete " + page + "#far"}
                              << "Far away";
    QTest::newRow("other page") << "to saved"
                                << QStringList{"before {dir}/saved.html",
                                               "complete {dir}/saved.html"}
                                << "#FF4500";
    QTest::newRow("missing page") << "to nowhere" << QStringList{"before {dir}/nothing.html"}
                                  << "Far away";
}

void TestHtmlView::linksOnLocalPage() {
    QFETCH(QString, linkText);
    QFETCH(QStringList, events);
    QFETCH(QString, textAfter);
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(DataPath("anchors.html"));
    Recorder recorder(*view);

    ClickLeft(browser, LinkPoint(browser, linkText));

    // The expected lists either hold full paths or use only {dir}, so no page address is needed
    // for Expand.
    QCOMPARE(recorder.events, Expand(events, QString()));
    QVERIFY(browser->toPlainText().contains(textAfter));
}

// Two Tabs move the focus to the first delete mark, and Return activates it. The address must
// reach the handler as the link was written, relative to the data folder.
void TestHtmlView::keyboardActivatesLinkAsWritten() {
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(DataPath("saved.html"));
    Recorder recorder(*view);
    // Refusing every navigation keeps the page in place, so exactly one "before" event is
    // expected.
    recorder.cancelIf = [](const QString&) { return true; };
    browser->setFocus();

    QTest::keyClick(browser, Qt::Key_Tab); // the first swatch
    QTest::keyClick(browser, Qt::Key_Tab); // the link after it: the first delete mark
    QTest::keyClick(browser, Qt::Key_Return);
    // Lets the events queued by the Return key run before the recorder is checked.
    QCoreApplication::processEvents();

    QCOMPARE(recorder.events, QStringList{"before " + kDataDir + "/del#FF4500"});
}

// Each row gives a cell in table 0 and the colour expected at its centre once the page is drawn.
// For "res" this is the page's own value for the colour.
void TestHtmlView::swatchesArePainted_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("saved #FF4500") << "saved.html" << 1 << 1 << QColor(0xFF, 0x45, 0x00);
    QTest::newRow("saved #FFFFFF") << "saved.html" << 2 << 1 << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("saved #123456") << "saved.html" << 3 << 1 << QColor(0x12, 0x34, 0x56);
    QTest::newRow("res AliceBlue, style doubled") << "res" << 1 << 2 << QColor(0xF0, 0xF8, 0xFF);
    QTest::newRow("res MediumPurple, lower case") << "res" << 6 << 2 << QColor(0x93, 0x70, 0xD8);
}

void TestHtmlView::swatchesArePainted() {
    QFETCH(QString, page);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(PageAddress(page));

    // The image is grabbed after Navigate, so it shows the laid-out page.
    const QImage image = browser->viewport()->grab().toImage();
    const QRect cell = CellLineRect(browser, 0, row, column);
    QCOMPARE(QColor(image.pixel(cell.center())), colour);
    // Far enough from the swatch, the white page shows.
    QCOMPARE(QColor(image.pixel(browser->viewport()->width() - 2, cell.center().y())),
             QColor(Qt::white));
}

// longWord is a word in the table that must stay on one line.
void TestHtmlView::tableLaidOutAsInBrowser_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("longWord");
    QTest::newRow("saved colours page") << "saved.html"
                                        << "#123456";
    QTest::newRow("named colours page") << "res"
                                        << "YellowGreen";
}

// The pages write border=1px and a CSS width, which Qt's parser does not read as such;
// and 150 pixels are too narrow for some words, which a browser never breaks.
void TestHtmlView::tableLaidOutAsInBrowser() {
    QFETCH(QString, page);
    QFETCH(QString, longWord);
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(PageAddress(page));

    // Table 0 must have a 1-pixel border and a fixed 150-pixel width, even though the page writes
    // them in a form the parser does not read directly.
    QTextTable* table = TableOf(browser, 0);
    QVERIFY(table);
    const QTextTableFormat format = table->format();
    QCOMPARE(format.border(), 1.0);
    QCOMPARE(format.width(), QTextLength(QTextLength::FixedLength, 150));
    // The cursors at the word's first and last positions must share a top edge; otherwise the word
    // was broken across two lines.
    const QTextCursor word = browser->document()->find(longWord);
    QTextCursor first(browser->document());
    first.setPosition(word.selectionStart());
    QTextCursor last(browser->document());
    last.setPosition(word.selectionEnd());
    QCOMPARE(browser->cursorRect(last).top(), browser->cursorRect(first).top());
}

// The keyboard column sends a menu-key request instead of a mouse right-click. The selected column
// gives text to select first, or none.
void TestHtmlView::rightClick_data() {
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<QString>("selected");

    QTest::newRow("mouse, selection") << false << "#123456";
    QTest::newRow("mouse, no selection") << false << "";
    QTest::newRow("menu key, selection") << true << "#FFFFFF";
    QTest::newRow("menu key, no selection") << true << "";
}

void TestHtmlView::rightClick() {
    QFETCH(bool, keyboard);
    QFETCH(QString, selected);
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(DataPath("saved.html"));
    if (!selected.isEmpty())
        browser->setTextCursor(browser->document()->find(selected));
    // The marker text shows whether anything was written to the clipboard when nothing was
    // selected.
    QGuiApplication::clipboard()->setText("untouched");
    Recorder recorder(*view);
    // A menu would block in its own loop: close it, and remember it was there.
    bool menuShown = false;
    // A zero-delay timer runs at the next pass of whichever event loop is running, including the
    // loop of a menu opened by the click.
    QTimer::singleShot(0, view.get(), [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });

    // The point is the centre of row 3, column 0, on the first line of that cell.
    const QPoint at = CellLineRect(browser, 0, 3, 0).center();
    if (keyboard) {
        // The Keyboard reason makes the event look like the menu key; it is sent straight to the
        // browser, bypassing the window.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at,
                                browser->viewport()->mapToGlobal(at));
        QApplication::sendEvent(browser, &event);
    } else {
        // Through the window, as the platform delivers it: the window turns the press into
        // the context menu request.
        QTest::mouseClick(view->windowHandle(), Qt::RightButton, {},
                          browser->viewport()->mapTo(view.get(), at));
    }
    QCoreApplication::processEvents();

    // A right-click copies the selection to the clipboard, and with nothing selected the clipboard
    // keeps its text. In both cases no menu may appear and no navigation may start.
    QCOMPARE(QGuiApplication::clipboard()->text(), selected.isEmpty() ? "untouched" : selected);
    QVERIFY(!menuShown);
    QCOMPARE(recorder.events, QStringList());
}

// hand says whether the pointer must show the pointing hand over the given spot in table 0 of
// saved.html.
void TestHtmlView::pointerOverLinks_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("hand");

    QTest::newRow("swatch") << 1 << 1 << "centre" << true;
    QTest::newRow("value") << 1 << 0 << "centre" << false;
    QTest::newRow("delete mark") << 1 << 2 << "text:X" << true;
}

void TestHtmlView::pointerOverLinks() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, where);
    QFETCH(bool, hand);
    auto view = ShownView();
    QVERIFY(view);
    QTextBrowser* browser = BrowserOf(*view);
    view->Navigate(DataPath("saved.html"));

    // Through a hand-cursor spot first, so a stale hand would show.
    QTest::mouseMove(browser->viewport(), ClickPoint(browser, 0, 3, 1, "centre"));
    // The second move is the one under test. Its end spot decides the cursor shape that is
    // compared.
    QTest::mouseMove(browser->viewport(), ClickPoint(browser, 0, row, column, where));

    // The cursor is read from the viewport, where the browser sets it while the mouse moves.
    QCOMPARE(browser->viewport()->cursor().shape() == Qt::PointingHandCursor, hand);
}
