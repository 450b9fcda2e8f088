/*
 * Builds a font from only the installed families of the wanted list, with a style hint for
 * choosing a fallback.
 */
#include "main_window/InstalledFonts.h"

#include "core/FontChoice.h"

#include <QFontDatabase>

QFont FontWithFallbacks(const QStringList& families, QFont::StyleHint hint, qreal pointSize) {
    QFont font;
    font.setFamilies(InstalledFamilies(families, QFontDatabase::families()));
    font.setStyleHint(hint);
    if (pointSize > 0) {
        font.setPointSizeF(pointSize);
    }
    return font;
}
