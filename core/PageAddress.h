#pragma once

#include "core/ColorModel.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

// What the two colour pages' addresses mean. Only the shape of an address
// counts, so any HTML view that reports full addresses can drive them.

/// Red, green and blue from characters 1-2, 3-4 and 5-6 of the text, each pair
/// read as hexadecimal up to its first non-hex character (an empty pair is 0).
RgbColor ReadHexColor(QStringView digits);

// BeforeNavigate2 of the saved colours page.
struct SavedPageLoad {}; // the page's own load: let it go ahead
struct SavedPageDelete {
    QString target; // the line to delete: "#" and the fragment, or "" for an empty line
};
struct SavedPageSwatch {
    RgbColor color; // make it current and cancel the navigation
};
using SavedPageNavigation = std::variant<SavedPageLoad, SavedPageDelete, SavedPageSwatch>;

/// An address without "#" is the page's own load, except a plain "del" (the
/// delete mark of an empty line), which deletes the empty line "". Otherwise
/// the fragment F runs
/// from the first "#" to the next one or the end; when the last segment of the
/// text before the first "#" (after its last "/" or "\") is exactly "del" the
/// address deletes "#" + F, else it is a swatch of ReadHexColor(F).
/// Pass the address with its path still encoded (as QUrl::toString gives it),
/// so a "#" inside a directory name stays "%23" and is not taken for a link.
SavedPageNavigation ClassifySavedPageAddress(QStringView address);

/// The named colours page's address: "res://", the program's directory, one "/"
/// unless the directory already ends with "/" or "\", then "Tintel.exe/A.HTM".
QString NamedColorsPageAddress(const QString& programDirectory);

/// The Qt resource holding the page that a res: address names, for addresses
/// of the form "res://<dir>/Tintel.exe/<page>" (any fragment aside).
std::optional<QString> ResourceOfPageAddress(QStringView address);

/// NavigateComplete2 of the named colours page: nothing for the page's own
/// load (the address ends with ".HTM") or for an address that has no ".HTM#";
/// otherwise the colour read from the text after the first ".HTM#" up to the
/// next one or the end.
std::optional<RgbColor> NamedColorsPageColor(QStringView address);
