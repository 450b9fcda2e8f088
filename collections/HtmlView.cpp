#include "collections/HtmlView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Resource pages live under this prefix; the res: address names the file after the
// executable's name.
const QString kResourcePrefix = QStringLiteral(":/pages/");
const QString kExecutableSegment = QStringLiteral("tintel.exe/");

// A span count beyond any sensible page; keeps a malformed page from costing memory.
constexpr int kMaxSpan = 1000;

struct CellKey {
    int table = -1;
    int row = -1;
    int column = -1;
    friend bool operator<(const CellKey& a, const CellKey& b) {
        return std::tie(a.table, a.row, a.column) < std::tie(b.table, b.row, b.column);
    }
    friend bool operator==(const CellKey& a, const CellKey& b) {
        return std::tie(a.table, a.row, a.column) == std::tie(b.table, b.row, b.column);
    }
};

using LinkedCells = QMap<CellKey, QString>;

struct PreparedPage {
    QString html;
    LinkedCells linkedCells;
};

// ---- A small tag scanner: enough of HTML to find tables, cells and links ----

struct Attribute {
    QString name;
    QString value;
    qsizetype valueBegin = -1; // span of the raw value in the source, quotes excluded
    qsizetype valueEnd = -1;
};

struct Tag {
    QString name; // lower case
    bool closing = false;
    QList<Attribute> attributes;
    qsizetype insertAt = 0; // where an extra attribute can go, before ">" or "/>"

    const Attribute* attribute(QLatin1StringView attributeName) const {
        for (const Attribute& a : attributes) {
            if (a.name == attributeName)
                return &a;
        }
        return nullptr;
    }
};

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

class TagScanner {
public:
    explicit TagScanner(const QString& source) : m_s(source) {}

    // Next tag, skipping text, comments, declarations and the bodies of script and style.
    bool next(Tag& tag) {
        while (m_pos < m_s.size()) {
            const qsizetype lt = m_s.indexOf(u'<', m_pos);
            if (lt < 0) {
                m_pos = m_s.size();
                return false;
            }
            m_pos = lt + 1;
            if (QStringView(m_s).mid(lt, 4) == u"<!--") {
                skipPast(QStringLiteral("-->"), lt + 4);
                continue;
            }
            if (m_pos < m_s.size() && (m_s[m_pos] == u'!' || m_s[m_pos] == u'?')) {
                skipPast(QStringLiteral(">"), m_pos);
                continue;
            }
            if (readTag(tag)) {
                if (!tag.closing && (tag.name == u"script" || tag.name == u"style"))
                    skipRawText(tag.name);
                return true;
            }
        }
        return false;
    }

private:
    void skipPast(const QString& end, qsizetype from) {
        const qsizetype at = m_s.indexOf(end, from);
        m_pos = at < 0 ? m_s.size() : at + end.size();
    }

    void skipRawText(const QString& name) {
        const qsizetype at = m_s.indexOf(QStringLiteral("</") + name, m_pos, Qt::CaseInsensitive);
        m_pos = at < 0 ? m_s.size() : at;
    }

    // m_pos is just after "<". On failure m_pos stays there, so "<" counts as text.
    bool readTag(Tag& tag) {
        qsizetype i = m_pos;
        tag = Tag{};
        if (i < m_s.size() && m_s[i] == u'/') {
            tag.closing = true;
            ++i;
        }
        if (i >= m_s.size() || !m_s[i].isLetter())
            return false;
        const qsizetype nameBegin = i;
        while (i < m_s.size() && m_s[i].isLetterOrNumber())
            ++i;
        tag.name = m_s.mid(nameBegin, i - nameBegin).toLower();
        readAttributes(tag, i);
        return true;
    }

    void readAttributes(Tag& tag, qsizetype i) {
        while (i < m_s.size()) {
            const QChar c = m_s[i];
            if (c == u'>') {
                tag.insertAt = (i > 0 && m_s[i - 1] == u'/') ? i - 1 : i;
                m_pos = i + 1;
                return;
            }
            if (IsSpace(c) || c == u'/') {
                ++i;
                continue;
            }
            const qsizetype nameBegin = i;
            while (i < m_s.size() && !IsSpace(m_s[i]) && m_s[i] != u'=' && m_s[i] != u'>')
                ++i;
            Attribute attribute;
            attribute.name = m_s.mid(nameBegin, i - nameBegin).toLower();
            if (i == nameBegin) // a stray "="
                ++i;
            i = readValue(attribute, skipSpaces(i));
            tag.attributes.append(attribute);
        }
        tag.insertAt = m_s.size();
        m_pos = m_s.size();
    }

    qsizetype readValue(Attribute& attribute, qsizetype i) {
        if (i >= m_s.size() || m_s[i] != u'=')
            return i;
        i = skipSpaces(i + 1);
        if (i < m_s.size() && (m_s[i] == u'"' || m_s[i] == u'\'')) {
            const QChar quote = m_s[i];
            const qsizetype close = m_s.indexOf(quote, i + 1);
            attribute.valueBegin = i + 1;
            attribute.valueEnd = close < 0 ? m_s.size() : close;
            i = close < 0 ? m_s.size() : close + 1;
        } else {
            attribute.valueBegin = i;
            while (i < m_s.size() && !IsSpace(m_s[i]) && m_s[i] != u'>')
                ++i;
            attribute.valueEnd = i;
        }
        attribute.value = m_s.mid(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin);
        return i;
    }

    qsizetype skipSpaces(qsizetype i) const {
        while (i < m_s.size() && IsSpace(m_s[i]))
            ++i;
        return i;
    }

    const QString& m_s;
    qsizetype m_pos = 0;
};

// The few entities a link target may carry; the view reports the target as the parser
// decodes it.
QString DecodeEntities(const QString& text) {
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|amp|lt|gt|quot|apos|nbsp);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            bool ok = false;
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
            } else {
                out += m.captured(0);
            }
        } else {
            static const QMap<QString, QString> named{
                {"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xA0))}};
            out += named.value(name);
        }
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

int SpanValue(const Tag& tag, QLatin1StringView name) {
    const Attribute* a = tag.attribute(name);
    if (!a)
        return 1;
    bool ok = false;
    const int value = a->value.trimmed().toInt(&ok);
    return ok ? std::clamp(value, 1, kMaxSpan) : 1;
}

struct Edit {
    qsizetype at;
    qsizetype removed;
    QString inserted;
};

// Qt's parser reads "1px" as no number at all and ignores a CSS width on tables and
// cells; the pages write both. Rewrite them into the plain attributes it reads.
void FixSizeAttributes(const Tag& tag, QList<Edit>& edits) {
    static const QRegularExpression pixels(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]+)?)\\s*px\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cssWidth(
        QStringLiteral("(?:^|;)\\s*width\\s*:\\s*([0-9]+(?:\\.[0-9]+)?)\\s*(px|%)?\\s*(?:;|$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Attribute& a : tag.attributes) {
        if (a.valueBegin < 0)
            continue;
        if (a.name == u"border" || a.name == u"cellpadding" || a.name == u"cellspacing" ||
            a.name == u"width" || a.name == u"height") {
            const QRegularExpressionMatch m = pixels.match(a.value);
            if (m.hasMatch())
                edits.append({a.valueBegin, a.valueEnd - a.valueBegin, m.captured(1)});
        }
    }
    const Attribute* style = tag.attribute(QLatin1StringView("style"));
    if (style && !tag.attribute(QLatin1StringView("width"))) {
        const QRegularExpressionMatch m = cssWidth.match(style->value);
        if (m.hasMatch()) {
            const QString width =
                m.captured(1) + (m.captured(2) == u"%" ? QStringLiteral("%") : QString());
            edits.append({tag.insertAt, 0, QStringLiteral(" width=\"%1\"").arg(width)});
        }
    }
}

QString ApplyEdits(QString text, QList<Edit> edits) {
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& e : edits)
        text.replace(e.at, e.removed, e.inserted);
    return text;
}

struct TableState {
    int index = 0;
    int row = -1;
    int column = 0;
    bool inCell = false;
    std::optional<QString> wrappingHref; // a link opened in the row, outside any cell
    QList<int> rowsStillSpanned;         // per column, for cells with rowspan
};

void StartRow(TableState& table) {
    ++table.row;
    table.column = 0;
    table.inCell = false;
    table.wrappingHref.reset();
    for (int& left : table.rowsStillSpanned)
        left = std::max(0, left - 1);
}

void StartCell(TableState& table, const Tag& tag, LinkedCells& linkedCells) {
    if (table.row < 0)
        table.row = 0;
    while (table.column < table.rowsStillSpanned.size() && table.rowsStillSpanned[table.column] > 0)
        ++table.column;
    if (table.wrappingHref)
        linkedCells.insert({table.index, table.row, table.column}, *table.wrappingHref);
    const int colSpan = SpanValue(tag, QLatin1StringView("colspan"));
    const int rowSpan = SpanValue(tag, QLatin1StringView("rowspan"));
    if (rowSpan > 1) {
        if (table.rowsStillSpanned.size() < table.column + colSpan)
            table.rowsStillSpanned.resize(table.column + colSpan);
        for (int c = table.column; c < table.column + colSpan; ++c)
            table.rowsStillSpanned[c] = rowSpan;
    }
    table.column += colSpan;
    table.inCell = true;
}

// Finds every table cell that the source wraps in a link, numbering tables in the order
// their start tags appear and cells by row and grid column as QTextTable does, and fixes
// the size attributes Qt would misread.
PreparedPage PreparePage(const QString& source) {
    PreparedPage page;
    QList<Edit> edits;
    QList<TableState> tables;
    int tableCount = 0;
    TagScanner scanner(source);
    Tag tag;
    while (scanner.next(tag)) {
        const bool isCell = tag.name == u"td" || tag.name == u"th";
        if (tag.name == u"table" || isCell)
            FixSizeAttributes(tag, edits);
        if (tag.name == u"table") {
            if (!tag.closing)
                tables.append(TableState{tableCount++, -1, 0, false, std::nullopt, {}});
            else if (!tables.isEmpty())
                tables.removeLast();
            continue;
        }
        if (tables.isEmpty())
            continue;
        TableState& table = tables.last();
        if (tag.name == u"tr") {
            if (!tag.closing)
                StartRow(table);
            else
                table.wrappingHref.reset();
            table.inCell = false;
        } else if (isCell) {
            if (!tag.closing)
                StartCell(table, tag, page.linkedCells);
            else
                table.inCell = false;
        } else if (tag.name == u"a" && !table.inCell) {
            const Attribute* href = tag.attribute(QLatin1StringView("href"));
            if (tag.closing)
                table.wrappingHref.reset();
            else if (href)
                table.wrappingHref = DecodeEntities(href->value);
        }
    }
    page.html = ApplyEdits(source, edits);
    return page;
}

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    const QList<QTextFrame*> children = frame->childFrames();
    for (QTextFrame* child : children) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        CollectTables(child, tables);
    }
}

QString DecodePage(const QByteArray& data) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    if (!decoder.isValid())
        return QString::fromLatin1(data);
    return decoder(data);
}

} // namespace

// ---- The text browser with the clicks, cursor and context menu of a web view ----

class PageBrowser : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent) : QTextBrowser(parent) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        // As a browser: a word never breaks, a table too narrow for its words grows.
        setWordWrapMode(QTextOption::WordWrap);
        m_defaultCursor = viewport()->cursor().shape();
    }

    std::function<void(const QString& href)> onFollow;

    void showPage(const PreparedPage& page) {
        setHtml(page.html);
        m_linkedCells = page.linkedCells;
        m_tables.clear();
        CollectTables(document()->rootFrame(), m_tables);
        m_pressedCell.reset();
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }

    // QTextEdit::scrollToAnchor goes to the top for a name it does not know; a fragment
    // without an anchor must leave the page where it is.
    void scrollToExistingAnchor(const QString& name) {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorNames().contains(name)) {
                    scrollToAnchor(name);
                    return;
                }
            }
        }
    }

    // The link as written in the page: the URL that QTextBrowser hands anchorClicked has
    // lost it (escapes decoded, blanks encoded).
    QString rawHref(const QUrl& url) const {
        if (!m_releasedOnHref.isEmpty())
            return m_releasedOnHref;
        const QString underCursor = textCursor().charFormat().anchorHref();
        return underCursor.isEmpty() ? url.toString() : underCursor;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            m_pressPos = event->position().toPoint();
            m_pressedCell = linkedCellAt(m_pressPos);
        }
        QTextBrowser::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint pos = event->position().toPoint();
        m_releasedOnHref = anchorAt(pos);
        QTextBrowser::mouseReleaseEvent(event);
        m_releasedOnHref.clear();
        const std::optional<CellKey> pressed = std::exchange(m_pressedCell, std::nullopt);
        if (event->button() != Qt::LeftButton || !pressed || !anchorAt(pos).isEmpty())
            return;
        if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            return;
        if (linkedCellAt(pos) == pressed && onFollow)
            onFollow(m_linkedCells.value(*pressed));
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QTextBrowser::mouseMoveEvent(event);
        const QPoint pos = event->position().toPoint();
        if (event->buttons() == Qt::NoButton && anchorAt(pos).isEmpty())
            viewport()->setCursor(linkedCellAt(pos) ? Qt::PointingHandCursor : m_defaultCursor);
    }

    // A right click copies the selection, as the pages' own script did; no menu either way.
    void contextMenuEvent(QContextMenuEvent* event) override {
        const QTextCursor cursor = textCursor();
        if (cursor.hasSelection())
            QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
        event->accept();
    }

private:
    // The linked cell under the point, if any. The cursor position there names a cell
    // at or next to it (at a cell's edge the hit test may pick the neighbour); a point in
    // the spacing between cells belongs to the cell that encloses the table, if any.
    std::optional<CellKey> linkedCellAt(QPoint viewportPos) const {
        if (m_linkedCells.isEmpty())
            return std::nullopt;
        const QPointF docPos = QPointF(viewportPos) + QPointF(horizontalScrollBar()->value(),
                                                              verticalScrollBar()->value());
        const QTextCursor cursor = cursorForPosition(viewportPos);
        int position = cursor.position();
        for (QTextTable* table = cursor.currentTable(); table; table = parentTable(table)) {
            const std::optional<QTextTableCell> cell =
                cellAround(table, table->cellAt(position), docPos);
            if (cell) {
                const CellKey key{int(m_tables.indexOf(table)), cell->row(), cell->column()};
                return m_linkedCells.contains(key) ? std::optional(key) : std::nullopt;
            }
            position = table->firstPosition();
        }
        return std::nullopt;
    }

    static QTextTable* parentTable(QTextTable* table) {
        for (QTextFrame* frame = table->parentFrame(); frame; frame = frame->parentFrame()) {
            if (auto* outer = qobject_cast<QTextTable*>(frame))
                return outer;
        }
        return nullptr;
    }

    std::optional<QTextTableCell> cellAround(const QTextTable* table, const QTextTableCell& near,
                                             QPointF docPos) const {
        if (!near.isValid())
            return std::nullopt;
        for (int row = near.row() - 1; row <= near.row() + near.rowSpan(); ++row) {
            for (int column = near.column() - 1; column <= near.column() + near.columnSpan();
                 ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.isValid() && cellRect(table, cell).contains(docPos))
                    return cell;
            }
        }
        return std::nullopt;
    }

    // QTextDocumentLayout keeps cell geometry private. A cell's blocks are as wide as the
    // cell, and its rows as tall as their tallest cell; padding is painted with the cell.
    QRectF cellRect(const QTextTable* table, const QTextTableCell& cell) const {
        const QRectF own = blocksRect(cell);
        qreal top = own.top();
        qreal bottom = own.bottom();
        for (int row = cell.row(); row < cell.row() + cell.rowSpan(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell other = table->cellAt(row, column);
                if (other.row() == row && other.rowSpan() == 1) {
                    const QRectF r = blocksRect(other);
                    top = std::min(top, r.top());
                    bottom = std::max(bottom, r.bottom());
                }
            }
        }
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        const qreal padding = table->format().cellPadding();
        auto pad = [&](QTextFormat::Property property, qreal value) {
            return format.hasProperty(property) ? value : padding;
        };
        return QRectF(QPointF(own.left(), top), QPointF(own.right(), bottom))
            .adjusted(-pad(QTextFormat::TableCellLeftPadding, format.leftPadding()),
                      -pad(QTextFormat::TableCellTopPadding, format.topPadding()),
                      pad(QTextFormat::TableCellRightPadding, format.rightPadding()),
                      pad(QTextFormat::TableCellBottomPadding, format.bottomPadding()));
    }

    QRectF blocksRect(const QTextTableCell& cell) const {
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        QRectF rect;
        for (QTextBlock block = cell.firstCursorPosition().block();
             block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
            rect |= layout->blockBoundingRect(block);
        return rect;
    }

    LinkedCells m_linkedCells;
    QList<QTextTable*> m_tables;
    std::optional<CellKey> m_pressedCell;
    QPoint m_pressPos;
    QString m_releasedOnHref;
    Qt::CursorShape m_defaultCursor = Qt::ArrowCursor;
};

// ---- HtmlView ----

namespace {

bool HasScheme(const QString& text, QString* scheme = nullptr) {
    // Two letters at least, so that a drive letter is no scheme.
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (m.hasMatch() && scheme)
        *scheme = m.captured(1).toLower();
    return m.hasMatch();
}

// Where the resource name starts in a res: address, or -1.
qsizetype ResourceNameStart(const QString& document) {
    const qsizetype at = document.lastIndexOf(kExecutableSegment, -1, Qt::CaseInsensitive);
    if (at <= 0 || (document[at - 1] != u'/' && document[at - 1] != u'\\'))
        return -1;
    return at + kExecutableSegment.size();
}

} // namespace

QString HtmlView::Target::address() const {
    return hasFragment ? document + u'#' + fragment : document;
}

HtmlView::HtmlView(QWidget* parent) : QWidget(parent), m_browser(new PageBrowser(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    setFocusProxy(m_browser);
    m_browser->onFollow = [this](const QString& href) { followLinkLater(href); };
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { followLinkLater(m_browser->rawHref(url)); });
}

HtmlView::~HtmlView() = default;

void HtmlView::Navigate(const QString& address) {
    navigateTo(TargetFromAddress(address));
}

HtmlView::Target HtmlView::TargetFromAddress(const QString& address) {
    Target target;
    QString scheme;
    if (!HasScheme(address, &scheme)) {
        // A plain path: a directory may hold "#", a fragment never does.
        target.scheme = Scheme::Local;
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
        target.fragment = url.fragment(QUrl::FullyDecoded);
        return target;
    }
    target.scheme = scheme == u"res" ? Scheme::Resource : Scheme::Other;
    // In a res: address the program's directory comes first and may hold "#".
    const qsizetype nameStart = target.scheme == Scheme::Resource ? ResourceNameStart(address) : -1;
    const qsizetype hash = address.indexOf(u'#', std::max<qsizetype>(nameStart, 0));
    target.document = hash < 0 ? address : address.left(hash);
    if (hash >= 0) {
        target.fragment = address.mid(hash + 1);
        target.hasFragment = true;
    }
    return target;
}

HtmlView::Target HtmlView::resolveLink(const QString& href) const {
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
    QMetaObject::invokeMethod(
        this, [this, href] { navigateTo(resolveLink(href)); }, Qt::QueuedConnection);
}

bool HtmlView::isMoveWithinPage(const Target& target) const {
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
    return DecodePage(file.readAll());
}

} // namespace

void HtmlView::navigateTo(const Target& target) {
    const quint64 serial = ++m_navigationSerial;
    const QString address = target.address();
    QPointer<HtmlView> alive(this);
    bool cancel = false;
    emit BeforeNavigate2(address, cancel);
    if (!alive || cancel || serial != m_navigationSerial)
        return;

    if (!isMoveWithinPage(target)) {
        std::optional<QString> source;
        if (target.scheme == Scheme::Local) {
            source = ReadSource(target.document);
        } else if (target.scheme == Scheme::Resource) {
            const qsizetype nameStart = ResourceNameStart(target.document);
            if (nameStart > 0 && nameStart < target.document.size())
                source = ReadSource(kResourcePrefix + target.document.mid(nameStart));
        }
        if (!source)
            return;
        m_browser->showPage(PreparePage(*source));
    }
    m_current = target;
    m_hasPage = true;
    if (target.hasFragment && !target.fragment.isEmpty())
        m_browser->scrollToExistingAnchor(target.fragment);
    emit NavigateComplete2(address);
}
