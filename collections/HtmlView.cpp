/*
 * Turns addresses and links into a Target of scheme, document and fragment, then navigates to it.
 * navigateTo raises BeforeNavigate2, reads and prepares the page unless only the fragment moves or
 * a prepared page is given, and shows it in one of two widgets: PageBrowser for whole pages,
 * LazyPageView for long plain tables. Clicks from either widget pass through followLinkLater and
 * are resolved against the current page. Two counters keep order: m_navigationSerial drops a
 * navigation overtaken by one started from a handler, m_pageSerial drops a queued click from a
 * page no longer shown.
 */
#include "collections/HtmlView.h"

#include "collections/LazyPageView.h"
#include "collections/PageBrowser.h"
#include "core/PageAddress.h"
#include "core/PagePreparation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

bool HasScheme(const QString& text, QString* scheme = nullptr) {
    // Two letters at least, so that a drive letter is no scheme.
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    // The scheme is reported lowered: "FILE:/a" gives "file"; "C:/a" does not match, the one
    // letter before the colon being too short.
    const QRegularExpressionMatch m = pattern.match(text);
    if (m.hasMatch() && scheme)
        *scheme = m.captured(1).toLower();
    return m.hasMatch();
}

} // namespace

QString HtmlView::Target::address() const {
    return hasFragment ? document + u'#' + fragment : document;
}

// The lazy view starts hidden, so the browser shows and takes the focus until showPage picks
// otherwise.
HtmlView::HtmlView(QWidget* parent)
    : QWidget(parent), m_browser(new PageBrowser(this)), m_lazy(new LazyPageView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    layout->addWidget(m_lazy);
    m_lazy->hide();
    setFocusProxy(m_browser);
    m_browser->onFollow = [this](const QString& href) { followLinkLater(href); };
    m_lazy->onFollow = [this](const QString& href) { followLinkLater(href); };
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { followLinkLater(m_browser->rawHref(url)); });
}

HtmlView::~HtmlView() = default;

void HtmlView::Navigate(const QString& address) {
    navigateTo(TargetFromAddress(address));
}

void HtmlView::NavigatePrepared(const QString& address, PreparedPage page) {
    navigateTo(TargetFromAddress(address), &page);
}

HtmlView::Target HtmlView::TargetFromAddress(const QString& address) {
    Target target;
    QString scheme;
    if (!HasScheme(address, &scheme)) {
        // A plain path: a directory may hold "#", a fragment never does.
        target.scheme = Scheme::Local;
        // The path is made absolute against the current directory and cleaned first; then the last
        // "#" splits it unless the whole path names a file. Example: "/tmp/a#b" with no such file
        // gives document "/tmp/a", fragment "b".
        const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(address));
        const qsizetype hash = path.lastIndexOf(u'#');
        if (QFileInfo(path).isFile() || hash < 0) {
            target.document = path;
        } else {
            target.document = path.left(hash);
            target.fragment = path.mid(hash + 1);
            target.hasFragment = true;
        }
        return target;
    }
    if (scheme == u"file") {
        const QUrl url(address);
        target.scheme = Scheme::Local;
        target.document = url.toLocalFile();
        target.hasFragment = url.hasFragment();
        // The fragment is fully decoded, so "%23" in it arrives as "#".
        target.fragment = url.fragment(QUrl::FullyDecoded);
        return target;
    }
    // Any scheme but file and res is Other; navigateTo reads nothing for it, so such an address
    // shows only when a prepared page comes with it.
    target.scheme = scheme == u"res" ? Scheme::Resource : Scheme::Other;
    // As the pages' handlers read it: the fragment starts at the first "#".
    const qsizetype hash = address.indexOf(u'#');
    target.document = hash < 0 ? address : address.left(hash);
    if (hash >= 0) {
        target.fragment = address.mid(hash + 1);
        target.hasFragment = true;
    }
    return target;
}

HtmlView::Target HtmlView::resolveLink(const QString& href) const {
    // An empty href keeps the document but drops the fragment, so isMoveWithinPage fails and the
    // page is read again; "#x" moves within it. With no page yet, the current directory stands in.
    if (href.startsWith(u'#') || href.isEmpty()) {
        Target target = m_current;
        if (!m_hasPage) {
            target.scheme = Scheme::Local;
            target.document = QDir::currentPath();
        }
        target.hasFragment = !href.isEmpty();
        target.fragment = href.mid(1);
        return target;
    }
    if (HasScheme(href))
        return TargetFromAddress(href);

    Target target;
    target.scheme = m_hasPage ? m_current.scheme : Scheme::Local;
    const qsizetype hash = href.indexOf(u'#');
    const QString path = hash < 0 ? href : href.left(hash);
    if (hash >= 0) {
        target.fragment = href.mid(hash + 1);
        target.hasFragment = true;
    }
    if (target.scheme == Scheme::Local) {
        const QString directory =
            m_hasPage ? QFileInfo(m_current.document).path() : QDir::currentPath();
        target.document = QDir::cleanPath(path.startsWith(u'/') ? path : directory + u'/' + path);
    } else {
        const QString& base = m_current.document;
        target.document = base.left(base.lastIndexOf(u'/') + 1) + path;
    }
    return target;
}

void HtmlView::followLinkLater(const QString& href) {
    // Out of the mouse event, so that a handler may close the window and destroy the view.
    // A click belongs to the page it was made on: one queued behind a click that
    // showed another page (a deletion, say) is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, href, page = m_pageSerial] {
            if (page == m_pageSerial)
                navigateTo(resolveLink(href));
        },
        Qt::QueuedConnection);
}

bool HtmlView::isMoveWithinPage(const Target& target) const {
    // Only a fragment on the same document counts; without a shown page nothing does.
    return m_hasPage && target.hasFragment && target.scheme == m_current.scheme &&
           target.document == m_current.document;
}

namespace {

std::optional<QString> ReadSource(const QString& path) {
    // Only regular files: reading a FIFO or a device would block or never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodePageBytes(file.readAll());
}

} // namespace

void HtmlView::navigateTo(const Target& target, PreparedPage* prepared) {
    // The serial is taken before the signal, so a navigation started by a handler raises it and
    // this one stops after the signal.
    const quint64 serial = ++m_navigationSerial;
    const QString address = target.address();
    // A handler may destroy the view; the pointer turns null then, and nothing of this object is
    // touched after.
    QPointer<HtmlView> alive(this);
    bool cancel = false;
    emit BeforeNavigate2(address, cancel);
    if (!alive || cancel || serial != m_navigationSerial)
        return;

    if (!isMoveWithinPage(target)) {
        if (!prepared) {
            std::optional<QString> source;
            if (target.scheme == Scheme::Local) {
                source = ReadSource(target.document);
            } else if (target.scheme == Scheme::Resource) {
                if (const std::optional<QString> resource = ResourceOfPageAddress(target.document))
                    source = ReadSource(*resource);
            }
            // An unreadable page returns before m_current changes, so the view and its address
            // stay as they were.
            if (!source)
                return;
            showPage(PreparePage(*source));
        } else {
            showPage(*prepared);
        }
    }
    // The target is recorded only after the page is shown, so resolveLink keeps using the old page
    // while the new one is read.
    m_current = target;
    m_hasPage = true;
    // A page shown a screenful at a time has no anchors (see PlainRows).
    if (target.hasFragment && !target.fragment.isEmpty() && !m_lazy->isVisibleTo(this))
        m_browser->scrollToExistingAnchor(target.fragment);
    emit NavigateComplete2(address);
}

void HtmlView::showPage(const PreparedPage& page) {
    // Raising the serial first voids clicks queued from the page being replaced.
    ++m_pageSerial;
    // The lazy view is used only when the first table has enough plain rows and it accepts the
    // page; if it refuses, the browser shows the page whole.
    const bool lazy = page.plainRows && page.plainRows->rowBegins.size() >= m_lazyRowThreshold &&
                      m_lazy->showPage(page);
    if (lazy) {
        m_browser->clear();
    } else {
        m_lazy->clear();
        m_browser->showPage(page);
    }
    m_browser->setVisible(!lazy);
    m_lazy->setVisible(lazy);
    // The focus follows whichever widget shows the page.
    setFocusProxy(lazy ? static_cast<QWidget*>(m_lazy) : m_browser);
}

QAbstractScrollArea* HtmlView::shownArea() const {
    // isVisibleTo(this) gives the answer even while the view itself is hidden.
    return m_lazy->isVisibleTo(this) ? static_cast<QAbstractScrollArea*>(m_lazy) : m_browser;
}

QPoint HtmlView::ScrollPosition() const {
    const QAbstractScrollArea* area = shownArea();
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

void HtmlView::SetScrollPosition(QPoint position) {
    QAbstractScrollArea* area = shownArea();
    area->horizontalScrollBar()->setValue(position.x());
    area->verticalScrollBar()->setValue(position.y());
}
