#pragma once

// The HTML view's test, one class whose cases live in two files: navigation
// and its events, and what the pointer and the keyboard do on a page.

#include "collections/HtmlView.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextTable>

#include <functional>
#include <memory>

class QTextBrowser;

inline const QString kDataDir = QStringLiteral(TINTEL_TEST_DATA "/collections_view");
inline const QString kResPage = QStringLiteral("res:///opt/tintel/Tintel.exe/V.HTM");

inline QString DataPath(const QString& name) {
    return kDataDir + u'/' + name;
}

// Every event of a view as "before <url>" / "complete <url>", in order.
struct Recorder {
    QStringList events;
    std::function<bool(const QString& url)> cancelIf;

    explicit Recorder(HtmlView& view) {
        QObject::connect(&view, &HtmlView::BeforeNavigate2, &view,
                         [this](const QString& url, bool& cancel) {
                             events << QStringLiteral("before ") + url;
                             if (cancelIf && cancelIf(url))
                                 cancel = true;
                         });
        QObject::connect(&view, &HtmlView::NavigateComplete2, &view, [this](const QString& url) {
            events << QStringLiteral("complete ") + url;
        });
    }
};

QTextBrowser* BrowserOf(HtmlView& view);
QTextTable* TableOf(QTextBrowser* browser, int table);
// The cell's first line as the document layout places it, in viewport coordinates.
QRect CellLineRect(QTextBrowser* browser, int table, int row, int column);
// The middle of the second character of a link's text, anywhere on the page.
QPoint LinkPoint(QTextBrowser* browser, const QString& linkText);
// Where in a cell to click: "centre", "topleft" / "bottomright" (the extreme pixels painted
// in the cell's colour) or "text:T" (on the text T in the cell).
QPoint ClickPoint(QTextBrowser* browser, int table, int row, int column, const QString& where);
// A view on screen, large enough for the fixture pages unless told otherwise.
std::unique_ptr<HtmlView> ShownView(QSize size = {320, 400});
// A fixture file's path, or kResPage for "res".
QString PageAddress(const QString& page);
// The events with {page} and {dir} filled in.
QStringList Expand(QStringList events, const QString& page);
// Clicks are raised from the event loop; the one pass that follows the click is enough.
void ClickLeft(QTextBrowser* browser, QPoint at);

class TestHtmlView : public QObject {
    Q_OBJECT

private slots:
    void init();

    void loadRaisesBeforeThenComplete();
    void localAddresses_data();
    void localAddresses();
    void resAddresses_data();
    void resAddresses();
    void cancelKeepsPage_data();
    void cancelKeepsPage();
    void clicks_data();
    void clicks();
    void linksOnLocalPage_data();
    void linksOnLocalPage();
    void fragmentMoveNeitherReloadsNorScrolls();
    void fragmentScrollsToAnchor();
    void directoryWithHash();
    void keyboardActivatesLinkAsWritten();
    void swatchesArePainted_data();
    void swatchesArePainted();
    void tableLaidOutAsInBrowser_data();
    void tableLaidOutAsInBrowser();
    void rightClick_data();
    void rightClick();
    void pointerOverLinks_data();
    void pointerOverLinks();
    void handlerMayDestroyView_data();
    void handlerMayDestroyView();
    void navigationFromHandlerWins();
    void malformedPagesLoad_data();
    void malformedPagesLoad();
};
