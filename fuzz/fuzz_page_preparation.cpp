// Pages before the HTML view shows them: the tag scan that finds wrapped cells,
// fixes size attributes and finds the plain rows that are laid out lazily.
#include "fuzz/FuzzSupport.h"

#include "core/PagePreparation.h"

#include <algorithm>

namespace {

bool StartsRow(const QString& html, qsizetype at) {
    return QStringView(html).mid(at, 3).compare(u"<tr", Qt::CaseInsensitive) == 0;
}

void CheckPlainRows(const PreparedPage& page) {
    const PlainRows& rows = *page.plainRows;
    FUZZ_CHECK(!rows.rowBegins.isEmpty());
    FUZZ_CHECK(rows.columns > 0 && rows.headRows >= 0);
    FUZZ_CHECK(rows.begin == rows.rowBegins.first());
    FUZZ_CHECK(rows.end <= page.html.size());
    for (qsizetype i = 0; i < rows.rowBegins.size(); ++i) {
        FUZZ_CHECK(StartsRow(page.html, rows.rowBegins[i]));
        FUZZ_CHECK(rows.rowBegins[i] < rows.rowEnd(i));
        // Each row holds the run's number of cells; a few rows suffice.
        if (i < 8) {
            const QStringView row =
                QStringView(page.html).sliced(rows.rowBegins[i], rows.rowEnd(i) - rows.rowBegins[i]);
            FUZZ_CHECK(PlainRowCellTexts(row).size() == rows.columns);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const QString source = DecodePageBytes(input.rest());

    const PreparedPage page = PreparePage(source);
    for (auto it = page.linkedCells.cbegin(); it != page.linkedCells.cend(); ++it)
        FUZZ_CHECK(it.key().table >= 0 && it.key().row >= 0 && it.key().column >= 0);
    if (page.plainRows)
        CheckPlainRows(page);
    // Only sizes are rewritten: a page without any comes back as it was.
    if (!source.contains(u"px", Qt::CaseInsensitive) && !source.contains(u"width", Qt::CaseInsensitive))
        FUZZ_CHECK(page.html == source);
    const QString firstBytes = source.first(std::min<qsizetype>(source.size(), 64));
    FUZZ_CHECK(DecodeEntities(firstBytes).size() <= firstBytes.size());
    return 0;
}
