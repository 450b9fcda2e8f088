#pragma once

#include "core/PagePreparation.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QAbstractScrollArea;

class LazyPageView;
class PageBrowser;

/// The embedded web view of the collection windows: shows a local HTML file or a page
/// of the program's resources, and reports every navigation before and after it happens.
///
/// Addresses:
/// - a local file as its plain path ("/run/user/1000/tintel/tntmp.html"; a file: URL is
///   accepted and reported as the plain path). Links on such a page resolve against its
///   directory: "del#FF4500" gives "<dir>/del#FF4500", "#FF4500" gives "<page>#FF4500".
/// - "res://<dir>/Tintel.exe/<name>", served from the resource ":/pages/<name>" as
///   ResourceOfPageAddress reads it: the fragment starts at the first "#", so a
///   directory holding "#" names no page. Links resolve within it: "#F0F8FF" gives
///   "res://<dir>/Tintel.exe/<name>#F0F8FF".
///
/// A click anywhere in a table cell that the page's source wraps in a link
/// (<a href=X><td>..</td></a>) follows X. A right click copies the selected text and
/// shows no menu.
class HtmlView : public QWidget {
    Q_OBJECT

public:
    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    /// Goes to the address: raises BeforeNavigate2 first, and NavigateComplete2 once the
    /// page is shown. An address whose page cannot be read leaves the view where it was
    /// and raises no NavigateComplete2.
    virtual void Navigate(const QString& address);

    /// Navigate for a local page that the caller has just written and prepared
    /// (PreparePage of its text, or the same made without a scan): shown as it is
    /// given, not read back.
    void NavigatePrepared(const QString& address, PreparedPage page);

    /// The page's scroll position, to carry over to a reloaded page.
    QPoint ScrollPosition() const;
    void SetScrollPosition(QPoint position);

    /// A page whose first table has at least this many plain rows is laid out a
    /// screenful at a time (LazyPageView); shorter pages are shown whole.
    void SetLazyRowThreshold(int rows) { m_lazyRowThreshold = rows; }
    static constexpr int kDefaultLazyRowThreshold = 200;

signals:
    /// Raised before every navigation, the page's own load included. Setting cancel
    /// keeps the view on its page. Connect directly (the default): cancel is a reference.
    /// A handler may destroy the view. Link clicks are raised from the event loop, after
    /// the mouse event has finished.
    void BeforeNavigate2(const QString& url, bool& cancel);

    /// Raised after every completed navigation, moves to a fragment of the page included.
    void NavigateComplete2(const QString& url);

private:
    enum class Scheme { Local, Resource, Other };
    struct Target {
        Scheme scheme = Scheme::Other;
        QString document;
        QString fragment;
        bool hasFragment = false;
        QString address() const;
    };

    static Target TargetFromAddress(const QString& address);
    Target resolveLink(const QString& href) const;
    void followLinkLater(const QString& href);
    void navigateTo(const Target& target, PreparedPage* prepared = nullptr);
    bool isMoveWithinPage(const Target& target) const;

    void showPage(const PreparedPage& page);
    QAbstractScrollArea* shownArea() const;

    PageBrowser* m_browser;
    LazyPageView* m_lazy;
    int m_lazyRowThreshold = kDefaultLazyRowThreshold;
    Target m_current;
    bool m_hasPage = false;
    // A handler may start another navigation; the newer one wins.
    quint64 m_navigationSerial = 0;
    quint64 m_pageSerial = 0;
};
