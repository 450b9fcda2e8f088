/*
 * Implements PaletteFileDialog with Qt's standard open and save dialogs, titled from the localised
 * button texts. Both dialogs start in the directory of the saved colours file, or in the home
 * directory when that file names none. The save dialog offers three filters with the first
 * preselected and, when the typed name has none of the three known suffixes, appends the suffix of
 * the filter that was chosen. The open dialog returns the chosen path unchanged.
 * MakeStandardPaletteFileDialog is the one way to get this implementation.
 */
#include "collections/PaletteFileDialog.h"

#include "core/Language.h"
#include "core/SavedColors.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The button's text is the dialog's title, without its ellipsis.
QString Title(UiText text) {
    QString title = Text(text);
    // Only one trailing ellipsis character is removed; a title without one is kept as it is.
    if (title.endsWith(u'…')) {
        title.chop(1);
    }
    return title;
}

QString StartDirectory() {
    // A bare file name gives a path of "."; that, like an empty path, falls back to the home
    // directory.
    const QString profile = QFileInfo(SavedColorsFile()).path();
    return profile.isEmpty() || profile == u"." ? QDir::homePath() : profile;
}

// A name typed without one of the three suffixes gets the chosen filter's, so
// that the file is written in the format the user picked.
QString WithSuffixOfFilter(const QString& path, const QString& filter) {
    // The suffix test ignores case, so "list.GPL" is kept as typed, while "list.png" is not one of
    // the three and becomes "list.png.css" under a filter holding "*.css".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"gpl" || suffix == u"css" || suffix == u"txt") {
        return path;
    }
    // Compiled once; it captures the word after the first "*." in the filter text, and a filter
    // without one leaves the path as typed.
    static const QRegularExpression filterSuffix(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = filterSuffix.match(filter);
    return match.hasMatch() ? path + u'.' + match.captured(1) : path;
}

class StandardPaletteFileDialog final : public PaletteFileDialog {
public:
    QString ExportPath(QWidget* owner) override {
        const QStringList filters = {Text(UiText::PaletteFilterGimp),
                                     Text(UiText::PaletteFilterCss),
                                     Text(UiText::PaletteFilterText)};
        // The first filter is preselected and is also what the dialog writes back as the user's
        // choice.
        QString chosenFilter = filters.first();
        const QString path = QFileDialog::getSaveFileName(
            owner, Title(UiText::SavedColorsExport), StartDirectory(),
            filters.join(QStringLiteral(";;")), &chosenFilter);
        // A cancelled dialog gives an empty path, which is passed on without a suffix.
        return path.isEmpty() ? path : WithSuffixOfFilter(path, chosenFilter);
    }

    QString ImportPath(QWidget* owner) override {
        const QStringList filters = {Text(UiText::PaletteFilterImport),
                                     Text(UiText::PaletteFilterAll)};
        // Import adds no suffix: the file is read under the name chosen.
        return QFileDialog::getOpenFileName(owner, Title(UiText::SavedColorsImport),
                                            StartDirectory(), filters.join(QStringLiteral(";;")));
    }
};

} // namespace

std::unique_ptr<PaletteFileDialog> MakeStandardPaletteFileDialog() {
    return std::make_unique<StandardPaletteFileDialog>();
}
