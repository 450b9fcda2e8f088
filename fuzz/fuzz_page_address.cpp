// Addresses of the two colour pages: the saved page's swatch and "del" links,
// the named page's fragments, and the res: addresses of the HTML view.
#include "fuzz/FuzzSupport.h"

#include "core/PageAddress.h"

#include <QUrl>

#include <algorithm>
#include <cctype>

namespace {

void CheckSavedPage(const QString& address) {
    const SavedPageNavigation navigation = ClassifySavedPageAddress(address);
    if (const auto* remove = std::get_if<SavedPageDelete>(&navigation)) {
        // Only a whole line can be deleted: "#" and the fragment, or the empty line.
        FUZZ_CHECK(remove->target.isEmpty() || remove->target.startsWith(u'#'));
        FUZZ_CHECK(remove->target.lastIndexOf(u'#') <= 0);
        FUZZ_CHECK(address.contains(remove->target));
    }
}

void CheckNamedPage(const QString& address) {
    const auto color = NamedColorsPageColor(address);
    if (color) {
        FUZZ_CHECK(address.contains(QStringLiteral(".HTM#")));
    }
}

void CheckResource(const QString& address) {
    const auto resource = ResourceOfPageAddress(address);
    if (resource) {
        FUZZ_CHECK(resource->startsWith(QStringLiteral(":/pages/")));
        FUZZ_CHECK(!resource->sliced(8).contains(u'/'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t mode = input.takeByte();
    const QString text = QString::fromUtf8(input.rest());

    // As typed, and as the view hands it over after its URL parse.
    QString address = text;
    if (mode & 1) {
        address = QUrl(text).toString();
    }
    CheckSavedPage(address);
    CheckNamedPage(address);
    CheckResource(address);

    // Six plain hex digits are the colour they spell.
    const QStringView digits = QStringView(address).first(std::min<qsizetype>(6, address.size()));
    const bool plainHex =
        digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c.unicode() < 128 && std::isxdigit(c.unicode());
        });
    const RgbColor color = ReadHexColor(address);
    if (plainHex) {
        const uint value = digits.toString().toUInt(nullptr, 16);
        FUZZ_CHECK(color == (RgbColor{quint8(value >> 16), quint8(value >> 8), quint8(value)}));
    }
    return 0;
}
