#include "collections/HtmlView.h"
#include "collections/LazyPageView.h"
#include "collections/PageBrowser.h"
#include "core/SavedColorsPage.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>

namespace {

// The saved colours page's pieces, as the program writes them.
const QByteArray kHead =
    "<html><head></head>\r\n<body>\r\n<table summary='' border=1px style='width:150px;font-size:"
    "9pt'><thead><tr><th>Value</th><th>Color&nbsp;</th><th>Del</th></tr></thead><tbody>";
const QByteArray kTail = "</tbody></table></body></html>\r\n";

QByteArray Row(const QByteArray& line) {
    return "<tr><td>" + line + "</td><a href=" + line +
           "><td style=cursor:pointer;cursor:pointer;background-color:" + line +
           ">&nbsp;</td></a><td><a href=del" + line + ">&nbsp;&nbsp;X</a></td></tr>";
}

QByteArray Line(int i) {
    const quint32 value = quint32(i) * 2654435761u;
    return "#" + QByteArray::number(value >> 8, 16).rightJustified(6, '0').right(6).toUpper();
}

// A long list with the lines a hand-edited file may hold: an empty one, one of
// wide letters deep in the list (it sets the first column's width), one short.
QByteArray LongPage(int rows) {
    QByteArray page = kHead;
    for (int i = 0; i < rows; ++i) {
        if (i == 5)
            page += Row("");
        else if (i == rows - 40)
            page += Row("#WWWWWW");
        else if (i == 7)
            page += Row("#1");
        else
            page += Row(Line(i));
    }
    return page + kTail;
}

// A saved colours list as the program writes it, with the words a hand-edited one
// may hold: colour names, short and long hex, a colour no one knows, one of wide
// letters deep in the list.
QByteArray SavedList(int rows) {
    QByteArray list;
    for (int i = 0; i < rows; ++i) {
        QByteArray line = Line(i);
        if (i == 3)
            line = "red";
        else if (i == 4)
            line = "#12";
        else if (i == 6)
            line = "#abc";
        else if (i == 8)
            line = "transparent";
        else if (i == 9)
            line = "#80FF000080";
        else if (i == rows - 40)
            line = "#WWWWWWWWWWWW"; // the widest of all
        list += line + "\r\n";
    }
    return list;
}

enum class Opening { Shown, Hidden };

// With Opening::Hidden the page is given before the view is shown, as a window
// that opens on it does.
// With a prepared page the view is given that, as the saved colours window gives
// it, instead of reading the file.
std::unique_ptr<HtmlView> ShownView(const QString& page, int lazyFrom,
                                    Opening opening = Opening::Shown,
                                    const std::optional<PreparedPage>& prepared = std::nullopt,
                                    int rowsForTwoThreads = LazyPageView::kRowsForTwoThreads) {
    auto view = std::make_unique<HtmlView>();
    view->findChild<LazyPageView*>()->setRowsForTwoThreads(rowsForTwoThreads);
    QFont font(QStringLiteral("DejaVu Serif"));
    view->setFont(font);
    view->SetLazyRowThreshold(lazyFrom);
    view->resize(260, 300);
    auto navigate = [&] {
        if (prepared)
            view->NavigatePrepared(page, *prepared);
        else
            view->Navigate(page);
    };
    if (opening == Opening::Hidden)
        navigate();
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    if (opening == Opening::Shown)
        navigate();
    // The text browser lays a long page out in steps, and sets its scroll range
    // as they go.
    view->findChild<PageBrowser*>()->document()->size();
    QCoreApplication::processEvents();
    return view;
}

QAbstractScrollArea* ShownArea(HtmlView& view) {
    auto* lazy = view.findChild<LazyPageView*>();
    if (lazy && lazy->isVisible())
        return lazy;
    return view.findChild<PageBrowser*>();
}

QImage Picture(HtmlView& view) {
    return ShownArea(view)->viewport()->grab().toImage();
}

// A page shown a screenful at a time, every navigation it asks for noted and
// refused, so that the page stays as it is.
class LazyViewRefusing {
public:
    explicit LazyViewRefusing(const QString& page,
                              const std::optional<PreparedPage>& prepared = std::nullopt)
        : m_view(ShownView(page, 2, Opening::Shown, prepared)) {
        if (!m_view)
            return;
        lazy = qobject_cast<LazyPageView*>(ShownArea(*m_view));
        QObject::connect(m_view.get(), &HtmlView::BeforeNavigate2, m_view.get(),
                         [this](const QString& url, bool& cancel) {
                             asked << url;
                             cancel = true;
                         });
    }

    LazyPageView* lazy = nullptr;
    QStringList asked;

private:
    std::unique_ptr<HtmlView> m_view;
};

} // namespace

Q_DECLARE_METATYPE(Opening)

class TestLazyPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void looksAsTheWholePage_data();
    void looksAsTheWholePage();
    void clicks_data();
    void clicks();
    void keyboardReachesTheLinks_data();
    void keyboardReachesTheLinks();
    void shortOrOddPagesAreShownWhole_data();
    void shortOrOddPagesAreShownWhole();

private:
    struct Page {
        QString path;
        std::optional<PreparedPage> prepared;
    };
    QString WritePage(const QByteArray& bytes);
    Page PageOfKind(const QString& kind, int rows);
    QTemporaryDir m_dir;
    int m_pages = 0;
};

void TestLazyPage::initTestCase() {
    QVERIFY(m_dir.isValid());
}

QString TestLazyPage::WritePage(const QByteArray& bytes) {
    const QString path = m_dir.filePath(QStringLiteral("page%1.html").arg(m_pages++));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

TestLazyPage::Page TestLazyPage::PageOfKind(const QString& kind, int rows) {
    if (kind.startsWith(u"saved list") || kind == u"hex codes") {
        QByteArray list = SavedList(rows);
        if (kind == u"hex codes") {
            list.clear();
            for (int i = 0; i < rows; ++i)
                list += Line(i) + "\r\n";
        }
        return {WritePage(BuildSavedColorsPageText(list)), PrepareSavedColorsPage(list)};
    }
    return {WritePage(LongPage(rows)), std::nullopt};
}

namespace {

// A page read from its file, and a saved colours list prepared from its lines,
// whose rows are painted from one laid out; "hex codes" is such a list of
// nothing but codes.
void AddPageKinds() {
    QTest::addColumn<QString>("kind");
}

} // namespace

void TestLazyPage::looksAsTheWholePage_data() {
    AddPageKinds();
    QTest::addColumn<QString>("where");
    QTest::addColumn<Opening>("opening");
    for (const char* kind : {"page file", "saved list"}) {
        QTest::addRow("%s, top", kind) << kind << "top" << Opening::Shown;
        QTest::addRow("%s, middle", kind) << kind << "middle" << Opening::Shown;
        QTest::addRow("%s, at the wide line", kind) << kind << "wide" << Opening::Shown;
        QTest::addRow("%s, bottom", kind) << kind << "bottom" << Opening::Shown;
        QTest::addRow("%s, opened hidden, top", kind) << kind << "top" << Opening::Hidden;
        QTest::addRow("%s, opened hidden, at the wide line", kind)
            << kind << "wide" << Opening::Hidden;
    }
    // Many as wide as the widest: one of them sets the column.
    QTest::newRow("hex codes, middle") << "hex codes" << "middle" << Opening::Shown;
    // The widest row is in the second half, measured beside the first.
    QTest::newRow("saved list measured in two halves, at the wide line")
        << "saved list, two halves" << "wide" << Opening::Hidden;
}

// Pixel for pixel what the text browser shows of the whole page, at any scroll.
void TestLazyPage::looksAsTheWholePage() {
    QFETCH(QString, kind);
    QFETCH(QString, where);
    QFETCH(Opening, opening);
    const Page page = PageOfKind(kind, 400);
    auto lazy = ShownView(page.path, 2, opening, page.prepared,
                          kind.endsWith(u"two halves") ? 2 : LazyPageView::kRowsForTwoThreads);
    auto whole = ShownView(page.path, INT_MAX);
    QVERIFY(lazy && whole);
    auto* lazyView = qobject_cast<LazyPageView*>(ShownArea(*lazy));
    QVERIFY(lazyView);
    QCOMPARE(lazyView->paintsRowsFromTemplate(), page.prepared.has_value());
    QCOMPARE(lazyView->rowCount(), 400);
    QVERIFY(qobject_cast<PageBrowser*>(ShownArea(*whole)));
    QScrollBar* bar = ShownArea(*whole)->verticalScrollBar();
    QCOMPARE(ShownArea(*lazy)->verticalScrollBar()->maximum(), bar->maximum());
    QCOMPARE(ShownArea(*lazy)->horizontalScrollBar()->maximum(),
             ShownArea(*whole)->horizontalScrollBar()->maximum());

    const int y = where == u"top"      ? 0
                  : where == u"middle" ? bar->maximum() / 2 + 7
                  : where == u"wide"   ? bar->maximum() * 360 / 400
                                       : bar->maximum();
    lazy->SetScrollPosition({0, y});
    whole->SetScrollPosition({0, y});

    QCOMPARE(Picture(*lazy), Picture(*whole));
}

void TestLazyPage::clicks_data() {
    AddPageKinds();
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("event");

    for (const char* kind : {"page file", "saved list"}) {
        QTest::addRow("%s, swatch deep in the list", kind)
            << kind << 300 << 1 << "{page}" + QString(Line(300));
        QTest::addRow("%s, swatch of the first row", kind)
            << kind << 0 << 1 << "{page}" + QString(Line(0));
        QTest::addRow("%s, delete mark", kind)
            << kind << 250 << 2 << "{dir}/del" + QString(Line(250));
        QTest::addRow("%s, value cell", kind) << kind << 300 << 0 << QString();
    }
}

void TestLazyPage::clicks() {
    QFETCH(QString, kind);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, event);
    const Page shownPage = PageOfKind(kind, 400);
    const QString& page = shownPage.path;
    LazyViewRefusing shown(page, shownPage.prepared);
    LazyPageView* lazy = shown.lazy;
    QVERIFY(lazy);

    const QRect cell = lazy->cellRect(row, column);
    QVERIFY(lazy->viewport()->rect().contains(cell));
    // The delete mark's link is its text, at the cell's left.
    const QPoint at = column == 2 ? QPoint(cell.left() + 3, cell.center().y()) : cell.center();
    QTest::mouseClick(lazy->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();

    QString expected = event;
    expected.replace("{page}", page).replace("{dir}", m_dir.path());
    QCOMPARE(shown.asked, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// Tab goes through the swatches and delete marks, the arrows move by a row or
// cell, and Enter follows the link of the current cell.
void TestLazyPage::keyboardReachesTheLinks_data() {
    AddPageKinds();
    QTest::newRow("page file") << "page file";
    QTest::newRow("saved list") << "saved list";
}

void TestLazyPage::keyboardReachesTheLinks() {
    QFETCH(QString, kind);
    const Page shownPage = PageOfKind(kind, 400);
    const QString& page = shownPage.path;
    LazyViewRefusing shown(page, shownPage.prepared);
    LazyPageView* lazy = shown.lazy;
    QVERIFY(lazy);
    lazy->setFocus();

    QTest::keyClick(lazy, Qt::Key_Tab);
    QCOMPARE(lazy->currentCell(), QPoint(1, 0));
    QTest::keyClick(lazy, Qt::Key_Tab);
    QCOMPARE(lazy->currentCell(), QPoint(2, 0));
    QTest::keyClick(lazy, Qt::Key_Tab);
    QCOMPARE(lazy->currentCell(), QPoint(1, 1));
    QTest::keyClick(lazy, Qt::Key_Backtab);
    QCOMPARE(lazy->currentCell(), QPoint(2, 0));
    for (int i = 0; i < 300; ++i)
        QTest::keyClick(lazy, Qt::Key_Down);
    QTest::keyClick(lazy, Qt::Key_Left);
    QCOMPARE(lazy->currentCell(), QPoint(1, 300));
    QVERIFY(lazy->viewport()->rect().contains(lazy->cellRect(300, 1)));
    QTest::keyClick(lazy, Qt::Key_Return);
    QCoreApplication::processEvents();

    QCOMPARE(shown.asked, QStringList{page + QString(Line(300))});
}

void TestLazyPage::shortOrOddPagesAreShownWhole_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("lazy");

    QTest::newRow("long plain list") << LongPage(300) << true;
    QTest::newRow("under the threshold") << LongPage(150) << false;
    QByteArray wrapping = LongPage(300);
    wrapping.replace(Row(Line(100)), Row("a b c d e f g h i j k l m n o p"));
    QTest::newRow("a line that wraps") << wrapping << false;
    QByteArray markup = LongPage(300);
    markup.replace(Row(Line(100)), Row("<b>#FFFFFF</b>"));
    QTest::newRow("markup in a line") << markup << false;
}

void TestLazyPage::shortOrOddPagesAreShownWhole() {
    QFETCH(QByteArray, source);
    QFETCH(bool, lazy);
    auto view = ShownView(WritePage(source), HtmlView::kDefaultLazyRowThreshold);
    QVERIFY(view);
    QCOMPARE(qobject_cast<LazyPageView*>(ShownArea(*view)) != nullptr, lazy);
    // Either way the list is there.
    QVERIFY(ShownArea(*view)->verticalScrollBar()->maximum() > 1000);
}

QTEST_MAIN(TestLazyPage)
#include "test_lazy_page.moc"
