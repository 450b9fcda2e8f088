/*
 * Prepares an HTML page for Qt's rich-text parser in one pass of a small hand-written tag scanner.
 * PreparePage feeds every tag it finds to three consumers. Table and cell tags get their pixel
 * sizes and CSS widths recorded as edits against the source. A stack of TableState tracks rows and
 * grid columns, so cells wrapped by a link outside any cell are keyed. A PlainRowFinder watches
 * the first table's body for a run of plain rows. After the scan the edits are applied at once,
 * and the run's offsets are shifted into the rewritten html, or the run is dropped when an edit
 * falls inside it. PlainRowCellTexts and PlainRowCellLinks rescan a single row with the same
 * scanner.
 */
#include "core/PagePreparation.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

namespace {

// A span count beyond any sensible page; keeps a malformed page from costing memory.
constexpr int kMaxSpan = 1000;

// The five HTML blank characters only; a no-break space (U+00A0) is not among them, so
// CollapseBlanks keeps it.
bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// True for empty text too, so two rows with nothing at all between them pass the between-rows
// check.
bool IsBlank(QStringView text) {
    return std::all_of(text.begin(), text.end(), IsSpace);
}

// A case-insensitive comparison; callers pass the second name in lower case, though the result
// does not depend on that.
bool Is(QStringView name, QStringView lowerName) {
    return name.compare(lowerName, Qt::CaseInsensitive) == 0;
}

// ---- A small tag scanner: enough of HTML to find tables, cells and links ----

struct Attribute {
    // Name and value are views into the scanned source, so an Attribute is only valid while that
    // source lives.
    QStringView name;
    QStringView value;
    // Both stay -1 for an attribute written without "="; FixSizeAttributes relies on this to skip
    // such attributes.
    qsizetype valueBegin = -1; // span of the raw value in the source, quotes excluded
    qsizetype valueEnd = -1;
};

// The scanner reuses one Tag for every read, so its attribute list is cleared at each tag rather
// than rebuilt.
struct Tag {
    QStringView name;
    bool closing = false;
    QVarLengthArray<Attribute, 8> attributes;
    qsizetype begin = 0;    // the "<"
    qsizetype end = 0;      // just after the ">"
    // For "<td/>" this is the "/", so an inserted attribute lands before "/>"; for a tag left open
    // to the end of the source it is the source's end.
    qsizetype insertAt = 0; // where an extra attribute can go, before ">" or "/>"

    // With duplicate attributes the first one written wins.
    const Attribute* attribute(QStringView lowerName) const {
        for (const Attribute& a : attributes) {
            if (Is(a.name, lowerName))
                return &a;
        }
        return nullptr;
    }
};

// Reads forward only: m_pos is where the search for the next "<" starts, and no tag is ever read
// twice.
class TagScanner {
public:
    explicit TagScanner(QStringView source) : m_s(source) {}

    // Next tag, skipping text, comments, declarations and the bodies of script and style.
    bool next(Tag& tag) {
        while (m_pos < m_s.size()) {
            const qsizetype lt = m_s.indexOf(u'<', m_pos);
            if (lt < 0) {
                m_pos = m_s.size();
                return false;
            }
            m_pos = lt + 1;
            // An unclosed comment swallows the rest of the source, because skipPast moves to the
            // end when "-->" is missing.
            if (m_s.mid(lt, 4) == u"<!--") {
                skipPast(u"-->", lt + 4);
                continue;
            }
            // Declarations and processing instructions such as "<!DOCTYPE html>" or "<?xml ...?>"
            // are skipped up to the next ">".
            if (m_pos < m_s.size() && (m_s[m_pos] == u'!' || m_s[m_pos] == u'?')) {
                skipPast(u">", m_pos);
                continue;
            }
            // readTag fails when "<" is not followed by a letter or "/" and a letter, as in "a <
            // b"; m_pos is then just past "<", so the loop searches on from there.
            if (readTag(tag, lt)) {
                // Jumps to the element's end tag so a "<" inside a script is not read as a tag;
                // the end tag itself comes back from the next call.
                if (!tag.closing && (Is(tag.name, u"script") || Is(tag.name, u"style")))
                    skipRawText(tag.name);
                return true;
            }
        }
        return false;
    }

private:
    void skipPast(QStringView end, qsizetype from) {
        const qsizetype at = m_s.indexOf(end, from);
        m_pos = at < 0 ? m_s.size() : at + end.size();
    }

    void skipRawText(QStringView name) {
        // Takes the first "</" whose following characters equal the name, ignoring case; with
        // none, the scan ends at the source's end.
        for (qsizetype at = m_s.indexOf(u"</", m_pos); at >= 0; at = m_s.indexOf(u"</", at + 2)) {
            if (Is(m_s.mid(at + 2, name.size()), name)) {
                m_pos = at;
                return;
            }
        }
        m_pos = m_s.size();
    }

    // m_pos is just after "<". On failure m_pos stays there, so "<" counts as text.
    bool readTag(Tag& tag, qsizetype lt) {
        qsizetype i = m_pos;
        tag.closing = false;
        tag.attributes.clear();
        tag.begin = lt;
        // A leading "/" marks an end tag; the name must then start with a letter and runs over
        // letters and digits.
        if (i < m_s.size() && m_s[i] == u'/') {
            tag.closing = true;
            ++i;
        }
        if (i >= m_s.size() || !m_s[i].isLetter())
            return false;
        const qsizetype nameBegin = i;
        while (i < m_s.size() && m_s[i].isLetterOrNumber())
            ++i;
        tag.name = m_s.sliced(nameBegin, i - nameBegin);
        readAttributes(tag, i);
        return true;
    }

    void readAttributes(Tag& tag, qsizetype i) {
        while (i < m_s.size()) {
            const QChar c = m_s[i];
            if (c == u'>') {
                // Example: in "<td/>" the ">" is at index 4 and the "/" at index 3, so insertAt is
                // 3.
                tag.insertAt = (i > 0 && m_s[i - 1] == u'/') ? i - 1 : i;
                m_pos = tag.end = i + 1;
                return;
            }
            // Blanks and stray "/" characters between attributes are stepped over, not kept as
            // attributes.
            if (IsSpace(c) || c == u'/') {
                ++i;
                continue;
            }
            const qsizetype nameBegin = i;
            while (i < m_s.size() && !IsSpace(m_s[i]) && m_s[i] != u'=' && m_s[i] != u'>')
                ++i;
            Attribute attribute;
            attribute.name = m_s.sliced(nameBegin, i - nameBegin);
            // Here the character must be "=": stepping past it makes the text after it an
            // attribute of its own, not the value of an empty name.
            if (i == nameBegin) // a stray "="
                ++i;
            i = readValue(attribute, skipSpaces(i));
            tag.attributes.append(attribute);
        }
        // No ">" was found, so the tag runs to the end of the source.
        tag.insertAt = m_s.size();
        m_pos = tag.end = m_s.size();
    }

    // Returns the position after the value; without "=" there is no value and the offsets keep
    // their -1 defaults.
    qsizetype readValue(Attribute& attribute, qsizetype i) {
        if (i >= m_s.size() || m_s[i] != u'=')
            return i;
        i = skipSpaces(i + 1);
        if (i < m_s.size() && (m_s[i] == u'"' || m_s[i] == u'\'')) {
            const qsizetype close = m_s.indexOf(m_s[i], i + 1);
            attribute.valueBegin = i + 1;
            // An unclosed quote takes the value to the end of the source.
            attribute.valueEnd = close < 0 ? m_s.size() : close;
            i = close < 0 ? m_s.size() : close + 1;
        } else {
            attribute.valueBegin = i;
            // An unquoted value ends at a blank or ">".
            while (i < m_s.size() && !IsSpace(m_s[i]) && m_s[i] != u'>')
                ++i;
            attribute.valueEnd = i;
        }
        attribute.value =
            m_s.sliced(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin);
        return i;
    }

    qsizetype skipSpaces(qsizetype i) const {
        while (i < m_s.size() && IsSpace(m_s[i]))
            ++i;
        return i;
    }

    QStringView m_s;
    qsizetype m_pos = 0;
};

// A missing, non-numeric or below-one value gives 1, and large values are capped: rowspan="0"
// gives 1, " 3 " gives 3 after trimming, "3x" gives 1.
int SpanValue(const Tag& tag, QStringView name) {
    const Attribute* a = tag.attribute(name);
    if (!a)
        return 1;
    bool ok = false;
    const int value = a->value.trimmed().toInt(&ok);
    return ok ? std::clamp(value, 1, kMaxSpan) : 1;
}

// Replaces `removed` characters at `at` with `inserted`; every offset refers to the unedited
// source.
struct Edit {
    qsizetype at;
    qsizetype removed;
    QString inserted;
};

// Qt's parser reads "1px" as no number at all and ignores a CSS width on tables and
// cells; the pages write both. Rewrite them into the plain attributes it reads.
void FixSizeAttributes(const Tag& tag, QList<Edit>& edits) {
    // Examples: "12px" becomes "12" and "1.5 PX" becomes "1.5"; a bare "12" does not match and is
    // left alone.
    static const QRegularExpression pixels(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]+)?)\\s*px\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The "(?:^|;)" anchor keeps "max-width" from matching. For style="color:red; width: 40%" the
    // edit inserts width="40%"; a "px" unit is dropped, and "30em" matches nothing.
    static const QRegularExpression cssWidth(
        QStringLiteral("(?:^|;)\\s*width\\s*:\\s*([0-9]+(?:\\.[0-9]+)?)\\s*(px|%)?\\s*(?:;|$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Attribute& a : tag.attributes) {
        if (a.valueBegin < 0)
            continue;
        if (Is(a.name, u"border") || Is(a.name, u"cellpadding") || Is(a.name, u"cellspacing") ||
            Is(a.name, u"width") || Is(a.name, u"height")) {
            const QRegularExpressionMatch m = pixels.match(a.value);
            if (m.hasMatch())
                edits.append({a.valueBegin, a.valueEnd - a.valueBegin, m.captured(1)});
        }
    }
    const Attribute* style = tag.attribute(u"style");
    // A width attribute the tag already has takes precedence over the style's width.
    if (style && !tag.attribute(u"width") && style->value.contains(u"width", Qt::CaseInsensitive)) {
        const QRegularExpressionMatch m = cssWidth.match(style->value);
        if (m.hasMatch()) {
            const QString width =
                m.captured(1) + (m.captured(2) == u"%" ? QStringLiteral("%") : QString());
            edits.append({tag.insertAt, 0, QStringLiteral(" width=\"%1\"").arg(width)});
        }
    }
}

QString ApplyEdits(const QString& text, QList<Edit> edits) {
    if (edits.isEmpty())
        return text;
    // Sorting puts the edits in source order, so a single left-to-right copy can splice them in.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    QString out;
    out.reserve(text.size() + 64);
    qsizetype from = 0;
    // Example: "<td width=1px>" with an edit at 10 removing 3 and inserting "1" gives "<td
    // width=1>".
    for (const Edit& e : edits) {
        if (e.at < from) // overlapping edits cannot come from one scan; keep the first
            continue;
        out += QStringView(text).sliced(from, e.at - from);
        out += e.inserted;
        from = e.at + e.removed;
    }
    out += QStringView(text).sliced(from);
    return out;
}

// `index` is the table's place among all start tags, nested tables included; `row` is -1 before
// the first row and `column` is the next free grid column.
struct TableState {
    int index = 0;
    int row = -1;
    int column = 0;
    bool inCell = false;
    std::optional<QString> wrappingHref; // a link opened in the row, outside any cell
    // How many rows, the current one included, each column is still covered by a rowspan from
    // above.
    QList<int> rowsStillSpanned;         // per column, for cells with rowspan
};

// Example: a rowspan of 3 in row 0 sets 3; it is 2 at row 1, 1 at row 2 and 0 at row 3, so new
// cells skip that column in rows 1 and 2 only.
void StartRow(TableState& table) {
    ++table.row;
    table.column = 0;
    table.inCell = false;
    table.wrappingHref.reset();
    for (int& left : table.rowsStillSpanned)
        left = std::max(0, left - 1);
}

void StartCell(TableState& table, const Tag& tag, LinkedCells& linkedCells) {
    // A cell before any row tag counts as row 0.
    if (table.row < 0)
        table.row = 0;
    while (table.column < table.rowsStillSpanned.size() && table.rowsStillSpanned[table.column] > 0)
        ++table.column;
    // The key uses the cell's first grid column, after the columns held by rowspans are skipped.
    if (table.wrappingHref)
        linkedCells.insert({table.index, table.row, table.column}, *table.wrappingHref);
    const int colSpan = SpanValue(tag, u"colspan");
    const int rowSpan = SpanValue(tag, u"rowspan");
    if (rowSpan > 1) {
        // Growing the list fills the new columns with 0, meaning not spanned.
        if (table.rowsStillSpanned.size() < table.column + colSpan)
            table.rowsStillSpanned.resize(table.column + colSpan);
        for (int c = table.column; c < table.column + colSpan; ++c)
            table.rowsStillSpanned[c] = rowSpan;
    }
    table.column += colSpan;
    table.inCell = true;
}

// Only a background colour and a cursor: anything else may change a row's size.
bool IsPlainCellStyle(QStringView style) {
    // Empty declarations, as after a trailing ";", are accepted; a declaration without ":" is
    // judged by its whole text.
    for (QStringView declaration : style.tokenize(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        const QStringView property = (colon < 0 ? declaration : declaration.first(colon)).trimmed();
        if (!property.isEmpty() && !Is(property, u"background-color") && !Is(property, u"cursor"))
            return false;
    }
    return true;
}

// Also true for a tag with no attributes, or with the one name repeated.
bool HasOnlyAttribute(const Tag& tag, QStringView lowerName) {
    return std::all_of(tag.attributes.begin(), tag.attributes.end(),
                       [&](const Attribute& a) { return Is(a.name, lowerName); });
}

// Runs of blanks as one space, none at either end; a no-break space stays.
QString CollapseBlanks(const QString& text) {
    // Example: "  a \n b  " gives "a b"; a blank is only written before a following character, so
    // none is left at either end.
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (IsSpace(c)) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

// Follows the body rows of the first table while they stay plain.
class PlainRowFinder {
public:
    // Called for every tag while the first table is the innermost open one, or a
    // table nested in it has just opened.
    void onTag(const Tag& tag, const TableState& table, QStringView source) {
        if (m_failed || m_done)
            return;
        if (Is(tag.name, u"tbody")) {
            if (!tag.closing && !m_inBody && m_rows.rowBegins.isEmpty())
                m_inBody = true;
            else if (tag.closing && m_inBody)
                finish();
            return;
        }
        if (!m_inBody)
            return;
        if (Is(tag.name, u"tr")) {
            onRowTag(tag, table, source);
            return;
        }
        // Any tag in the body between rows fails, and a nested table's start tag is caught here or
        // by the last branch below.
        if (!m_inRow) {
            fail();
            return;
        }
        if (Is(tag.name, u"td")) {
            if (!tag.closing) {
                ++m_cells;
                const Attribute* style = tag.attribute(u"style");
                // A cell may carry a style attribute and nothing else, and that style may only set
                // a background colour and a cursor.
                if (!HasOnlyAttribute(tag, u"style") || (style && !IsPlainCellStyle(style->value)))
                    fail();
            }
        } else if (Is(tag.name, u"a")) {
            if (!tag.closing && !HasOnlyAttribute(tag, u"href"))
                fail();
        } else {
            // Every other tag inside a row fails, th included: plain rows hold td cells and links
            // only.
            fail();
        }
    }

    // Stops watching once the first table ends.
    void onTableEnd() {
        if (m_inBody)
            finish();
        m_done = true;
    }

    void fail() { m_failed = true; }

    std::optional<PlainRows> result() const {
        // An open last row means the run's end is unknown, so no result is given.
        if (m_failed || m_rows.rowBegins.isEmpty() || m_inRow)
            return std::nullopt;
        return m_rows;
    }

private:
    void onRowTag(const Tag& tag, const TableState& table, QStringView source) {
        if (tag.closing) {
            // Example: rows of 3, 3 and 2 cells fail at the third end tag, as do a row with no
            // cells and an end tag outside a row.
            if (!m_inRow || (m_rows.columns > 0 && m_cells != m_rows.columns) || m_cells == 0) {
                fail();
                return;
            }
            m_rows.columns = m_cells;
            m_rows.end = tag.end;
            m_inRow = false;
            return;
        }
        if (m_inRow) {
            fail();
            return;
        }
        if (m_rows.rowBegins.isEmpty()) {
            m_rows.begin = tag.begin;
            // table.row is the last started row (-1 before any), so a table with one head row
            // before the tbody gives headRows 1.
            m_rows.headRows = table.row + 1; // this row starts only after the call
        } else if (!IsBlank(source.sliced(m_rows.end, tag.begin - m_rows.end))) {
            fail();
            return;
        }
        if (!tag.attributes.isEmpty()) {
            fail();
            return;
        }
        m_rows.rowBegins.append(tag.begin);
        m_inRow = true;
        m_cells = 0;
    }

    void finish() {
        m_inBody = false;
        m_done = true;
    }

    PlainRows m_rows;
    bool m_inBody = false;
    bool m_inRow = false;
    bool m_failed = false;
    bool m_done = false;
    int m_cells = 0;
};

// How far the edits before `at` move it.
bool EditsWithin(const QList<Edit>& edits, qsizetype begin, qsizetype end) {
    // Counts an edit touching the half-open run, including a zero-length insertion exactly at its
    // beginning but not one at its end.
    return std::any_of(edits.cbegin(), edits.cend(),
                       [&](const Edit& e) { return e.at < end && e.at + e.removed >= begin; });
}

// How far the edits before `at` move it: each "1px" rewritten to "1" adds -2, so two of them
// before `at` give -4; an edit at `at` itself does not count.
qsizetype ShiftBefore(const QList<Edit>& edits, qsizetype at) {
    qsizetype shift = 0;
    for (const Edit& e : edits) {
        if (e.at < at)
            shift += e.inserted.size() - e.removed;
    }
    return shift;
}

} // namespace

QString DecodePageBytes(const QByteArray& data) {
    // The decoder follows a BOM or a meta charset; an unknown charset falls back to Latin-1, which
    // maps every byte to a character.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    if (!decoder.isValid())
        return QString::fromLatin1(data);
    return decoder(data);
}

QString DecodeEntities(QStringView text) {
    // Without "&" there is nothing to decode, so the text is copied as it is.
    if (!text.contains(u'&'))
        return text.toString();
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|amp|lt|gt|quot|apos|nbsp);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.sliced(last, m.capturedStart() - last);
        const QStringView name = m.capturedView(1);
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            bool ok = false;
            const uint code = hex ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
            // Zero, codes above 0x10FFFF and surrogate codes keep their original text; "&#65;" and
            // "&#x41;" both give "A".
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
            } else {
                out += m.capturedView(0);
            }
        } else if (name == u"amp") {
            out += u'&';
        } else if (name == u"lt") {
            out += u'<';
        } else if (name == u"gt") {
            out += u'>';
        } else if (name == u"quot") {
            out += u'"';
        } else if (name == u"apos") {
            out += u'\'';
        } else {
            // The last alternative left is nbsp, a no-break space.
            out += QChar(0xA0);
        }
        last = m.capturedEnd();
    }
    out += text.sliced(last);
    return out;
}

PreparedPage PreparePage(const QString& source) {
    PreparedPage page;
    QList<Edit> edits;
    QList<TableState> tables;
    PlainRowFinder plainRows;
    int tableCount = 0;
    TagScanner scanner(source);
    Tag tag;
    while (scanner.next(tag)) {
        const bool isTable = Is(tag.name, u"table");
        const bool isCell = Is(tag.name, u"td") || Is(tag.name, u"th");
        if (isTable || isCell)
            FixSizeAttributes(tag, edits);
        // Anchors to scroll to live in the whole page's text; a page with them is
        // shown whole.
        if (Is(tag.name, u"a") && (tag.attribute(u"name") || tag.attribute(u"id")))
            plainRows.fail();
        // Called before the table bookkeeping below, so the finder sees a nested table's start tag
        // while the first table is still the innermost one.
        if (!tables.isEmpty() && tables.last().index == 0)
            plainRows.onTag(tag, tables.last(), source);
        if (isTable) {
            if (!tag.closing) {
                tables.append(TableState{tableCount++, -1, 0, false, std::nullopt, {}});
            } else if (!tables.isEmpty()) {
                if (tables.last().index == 0)
                    plainRows.onTableEnd();
                tables.removeLast();
            }
            continue;
        }
        if (tables.isEmpty())
            continue;
        TableState& table = tables.last();
        // Both a row's start and end tags drop the wrapping link and leave any cell.
        if (Is(tag.name, u"tr")) {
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
        } else if (Is(tag.name, u"a") && !table.inCell) {
            const Attribute* href = tag.attribute(u"href");
            if (tag.closing)
                table.wrappingHref.reset();
            else if (href)
                table.wrappingHref = DecodeEntities(href->value);
        }
    }
    page.plainRows = plainRows.result();
    // Plain rows carry no size attributes, so no edit should fall inside them; a
    // run that still has one (a cell's attributes spread over odd markup) is not
    // plain after all and is shown whole.
    if (page.plainRows && EditsWithin(edits, page.plainRows->begin, page.plainRows->end))
        page.plainRows.reset();
    // No edit lies inside the run, so all its offsets move by the same amount, from source
    // positions to positions in the edited html.
    if (page.plainRows) {
        const qsizetype shift = ShiftBefore(edits, page.plainRows->begin);
        page.plainRows->begin += shift;
        page.plainRows->end += shift;
        for (qsizetype& begin : page.plainRows->rowBegins)
            begin += shift;
    }
    page.html = ApplyEdits(source, std::move(edits));
    return page;
}

LinkedCells AllLinkedCells(const PreparedPage& page) {
    LinkedCells all = page.linkedCells;
    if (!page.plainRows)
        return all;
    const PlainRows& rows = *page.plainRows;
    // Example: with headRows 1 and linkColumn 2, the third link is keyed {0, 3, 2}; links is empty
    // unless the page's maker filled it.
    for (qsizetype row = 0; row < rows.links.size(); ++row) {
        all.insert(CellKey{0, rows.headRows + int(row), rows.linkColumn},
                   rows.textOf(page.html, rows.links[row]).toString());
    }
    return all;
}

QStringList PlainRowCellTexts(QStringView rowHtml) {
    // A cell ends at its end tag, or where the next cell or the row ends.
    QStringList cells;
    TagScanner scanner(rowHtml);
    Tag tag;
    bool inCell = false;
    qsizetype textFrom = -1;
    QString text;
    auto endCell = [&] {
        if (inCell)
            cells.append(CollapseBlanks(text));
        inCell = false;
        text.clear();
    };
    while (scanner.next(tag)) {
        // Text from the end of the previous tag up to this one belongs to the open cell; tags
        // inside a cell, such as links, add only their text.
        if (inCell && textFrom >= 0)
            text += DecodeEntities(rowHtml.sliced(textFrom, tag.begin - textFrom));
        textFrom = tag.end;
        const bool isCell = Is(tag.name, u"td") || Is(tag.name, u"th");
        if ((isCell && tag.closing) || (Is(tag.name, u"tr") && tag.closing)) {
            endCell();
        } else if (isCell) {
            endCell();
            inCell = true;
        }
    }
    // Text after the last tag belongs to a cell left open.
    if (inCell && textFrom >= 0)
        text += DecodeEntities(rowHtml.sliced(std::min(textFrom, rowHtml.size())));
    endCell();
    return cells;
}

// Example: "<tr><a href=x><td>a</td><td><a href=y>b</a></td></a></tr>" gives x for the first cell
// and y for the second.
QStringList PlainRowCellLinks(QStringView rowHtml) {
    QStringList links;
    TagScanner scanner(rowHtml);
    Tag tag;
    bool inCell = false;
    bool linkInText = false;
    std::optional<QString> wrapping;
    while (scanner.next(tag)) {
        if (Is(tag.name, u"td") || Is(tag.name, u"th")) {
            inCell = !tag.closing;
            linkInText = false;
            if (inCell)
                links.append(wrapping.value_or(QString()));
        } else if (Is(tag.name, u"tr")) {
            inCell = false;
            wrapping.reset();
        } else if (Is(tag.name, u"a")) {
            const Attribute* href = tag.attribute(u"href");
            // An end tag of a link inside a cell does not drop the wrapping link.
            if (!inCell && tag.closing)
                wrapping.reset();
            else if (!inCell && href)
                wrapping = DecodeEntities(href->value);
            else if (inCell && href && !tag.closing && !linkInText) {
                links.last() = DecodeEntities(href->value);
                linkInText = true;
            }
        }
    }
    return links;
}
