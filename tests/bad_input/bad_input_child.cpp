// The child's side of the bad-input table: it runs one case in its sandbox
// and prints what came of it, for the parent to judge.

#include "tests/bad_input/BadInputCases.h"

#include "core/CustomColors.h"
#include "core/PageAddress.h"
#include "core/PaletteFile.h"
#include "core/SavedColors.h"
#include "core/SavedColorsPage.h"
#include "core/SettingsStore.h"
#include "main_window/Forms.h"
#include "main_window/MsgBox.h"
#include "main_window/frmDIruro.h"
#include "tests/support/MainWindowControls.h"
#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>

namespace {

// Formats a colour as a saved-list line, so each colour in a report reads exactly as it would in
// the list.
QString ColorText(RgbColor color) {
    return SavedColorLine(color);
}

// Reads one setting through the program's own readers and renders it as text. OnTop, palette and
// format use their typed readers, and r, g and b pick one channel of ReadColor. Any other key is
// matched against the name of every SettingKey and read as geometry, with a 19200 by 14400 twips
// screen passed in. A key matching nothing gives "unknown key" rather than failing.
QString SettingReport(const QString& key) {
    if (key == u"OnTop") {
        return ReadOnTop() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (key == u"palette") {
        return QString::number(ReadPalette());
    }
    if (key == u"format") {
        return QString::number(ReadFormat());
    }
    const RgbColor color = ReadColor();
    // The nested conditional picks red for "r" and green for "g"; "b" fails both tests and falls
    // through to blue.
    if (key == u"r" || key == u"g" || key == u"b") {
        return QString::number(key == u"r" ? color.red : key == u"g" ? color.green : color.blue);
    }
    // Linear search over every SettingKey by its stored name, so a report can be asked for any
    // geometry key by the name the settings file uses.
    for (int k = 0; k < kSettingKeyCount; ++k) {
        if (SettingName(SettingKey(k)) == key) {
            return NumberText(ReadGeometry(SettingKey(k), ScreenTwips{19200, 14400}));
        }
    }
    return QStringLiteral("unknown key");
}

// Summarises a whole settings file on one line: the typed settings, the colour and the window's
// left and top. Each value goes through the same readers as SettingReport, so an unreadable value
// shows as whatever the reader falls back to.
QString SettingsSummary() {
    return QStringLiteral("OnTop=%1 palette=%2 format=%3 color=%4 left=%5 top=%6")
        .arg(SettingReport(QStringLiteral("OnTop")), SettingReport(QStringLiteral("palette")),
             SettingReport(QStringLiteral("format")), ColorText(ReadColor()),
             SettingReport(QStringLiteral("tintelleft")),
             SettingReport(QStringLiteral("tinteltop")));
}

// Unloads from the last form down, so Count() - 1 stays a valid index as the list shrinks; the
// loop ends only when no form is left.
void UnloadEveryForm() {
    while (Forms::Count() > 0) {
        Forms::Unload(Forms::Item(Forms::Count() - 1));
    }
    // Runs any deferred deletions now, so the destructors of unloaded forms run before the child
    // prints its report and exits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Loads the main window from the settings the sandbox wrote. It then reports the current colour,
// the format combo's index and the position the window settled on. The report is built before the
// forms are unloaded, because the form reference is dead after that.
QString MainWindowReport() {
    frmDIruro& form = Forms::Get<frmDIruro>();
    const QString report = QStringLiteral("color=%1 format=%2 left=%3 top=%4")
                               .arg(ColorText(CurrentColor))
                               .arg(Controls(form).Combo1->currentIndex())
                               .arg(form.Left())
                               .arg(form.Top());
    UnloadEveryForm();
    return report;
}

// Notes the cause a message box names instead of showing it.
class CauseNotingMsgBox final : public MsgBox {
public:
    // Keeps only the text after the last ": ", so the report names the cause without the message's
    // fixed lead-in. Critical becomes "told" and any other icon "informed". Each call overwrites
    // told, so only the last box shown counts.
    void Show(QWidget*, Icon icon, const QString& text, const QString&) override {
        told = (icon == Icon::Critical ? QStringLiteral("told: ") : QStringLiteral("informed: ")) +
               text.section(QStringLiteral(": "), -1);
    }
    // Stays "nothing told" when no box is shown.
    QString told = QStringLiteral("nothing told");
};

// Loads and unloads the main window with this box in place of the platform message box, so a
// message raised during either step is captured. lent is declared after box, so it restores the
// service before box is destroyed.
QString MainWindowExitReport() {
    CauseNotingMsgBox box;
    const ServiceSwap<std::shared_ptr<MsgBox>> lent{&PlatformServices::messageBox,
                                                    Lent<MsgBox>(&box)};
    Forms::Get<frmDIruro>();
    UnloadEveryForm();
    return box.told;
}

// Types into DEC box `index`: calls doIt, then sets the text and raises a key-up with zero key
// code and shift state. It reports the current colour and what the box holds after the handler has
// run.
QString TypedTextReport(int index, const QString& text) {
    frmDIruro& form = Forms::Get<frmDIruro>();
    form.doIt();
    Controls(form).dTex[index]->setText(text);
    form.dTex_KeyUp(index, 0, 0);
    const QString report = QStringLiteral("%1 box=%2")
                               .arg(ColorText(CurrentColor), Controls(form).dTex[index]->text());
    UnloadEveryForm();
    return report;
}

// Maps the save outcome to its report word; the empty return is reached only by a status outside
// the three listed.
QString SaveReport(const QString& line) {
    switch (SaveColorLine(line).status) {
    case SaveResult::Saved:
        return QStringLiteral("saved");
    case SaveResult::AlreadyListed:
        return QStringLiteral("already listed");
    case SaveResult::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString DeleteReport(const QString& target) {
    switch (DeleteColorLine(target).status) {
    case DeleteResult::Reopen:
        return QStringLiteral("reopen");
    case DeleteResult::ListNowEmpty:
        return QStringLiteral("list now empty");
    case DeleteResult::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

// Builds the saved colours page and, once it is written, counts its rows by occurrences of
// "<tr><td>". It reports whether the file lies under XDG_RUNTIME_DIR; any other place is reported
// as cache. The page is removed before returning.
QString PageReport() {
    const SavedColorsPageResult page = BuildSavedColorsPageFile();
    switch (page.status) {
    case SavedColorsPageResult::NoList:
        return QStringLiteral("no list");
    case SavedColorsPageResult::Failed:
        return QStringLiteral("failed");
    case SavedColorsPageResult::Written:
        break;
    }
    QFile file(page.pagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("written but unreadable");
    }
    const qsizetype rows = file.readAll().count("<tr><td>");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The appended slash keeps a sibling directory such as "runtime2" from matching, and an unset
    // variable never counts as runtime.
    const bool inRuntime = !runtime.isEmpty() && page.pagePath.startsWith(runtime + u'/');
    RemoveSavedColorsPage();
    return QStringLiteral("written %1 rows in the %2 directory")
        .arg(rows)
        .arg(inRuntime ? QStringLiteral("runtime") : QStringLiteral("cache"));
}

// Lists each custom colour slot whose value differs from its default, as a 1-based number and an
// upper-case name. For example, slot 0 read as pure red gives "1=#FF0000". With no differences the
// report is "defaults".
QString CustomColorsReport() {
    const auto read = CustomColors(ReadCustomColorBlock());
    const auto defaults = CustomColors(DefaultCustomColorBlock());
    QStringList changed;
    for (int n = 0; n < kCustomColorCount; ++n) {
        if (read[n] != defaults[n]) {
            changed << QStringLiteral("%1=%2").arg(n + 1).arg(read[n].name().toUpper());
        }
    }
    return changed.isEmpty() ? QStringLiteral("defaults") : changed.join(u' ');
}

// A swatch address reports its colour. A delete address is actually carried out through
// DeleteReport, so the parent can check the list afterwards. Anything else reports "load".
QString SavedPageReport(const QString& address) {
    const SavedPageNavigation what = ClassifySavedPageAddress(address);
    if (const auto* swatch = std::get_if<SavedPageSwatch>(&what)) {
        return QStringLiteral("swatch ") + ColorText(swatch->color);
    }
    if (const auto* deletion = std::get_if<SavedPageDelete>(&what)) {
        return QStringLiteral("delete %1: %2")
            .arg(deletion->target, DeleteReport(deletion->target));
    }
    return QStringLiteral("load");
}

// Reads the palette once, only to learn the refusal reason, and imports it as a separate step; a
// successful import reports only its counts.
QString PaletteImportReport(const QString& name) {
    static const char* const kRefusals[] = {"read",   "not a file",     "too large", "unreadable",
                                            "binary", "no GIMP header", "bad line",  "no colours"};
    const QString path = ProfileFile(name);
    const PaletteReadResult read = ReadPaletteFile(path);
    const PaletteImportResult import = ImportPaletteIntoSavedColors(path);
    if (import.status == PaletteImportResult::Imported) {
        return QStringLiteral("imported %1, skipped %2").arg(import.added).arg(import.skipped);
    }
    // kRefusals is indexed by the read status, so its order must follow PaletteReadResult's
    // enumerators; a BadLine refusal also names its line number.
    QString refusal = QString::fromLatin1(kRefusals[read.status]);
    if (read.status == PaletteReadResult::BadLine) {
        refusal += u' ' + QString::number(read.line);
    }
    return QStringLiteral("refused: ") + refusal;
}

} // namespace

// Runs one case in the child. The input is decoded as UTF-8 and the extra as Latin-1, then the
// case is dispatched on its source. Every branch returns one line, which the parent compares with
// the case's expected report.
QString RunBadInputCase(const BadInputCase& c) {
    const QString input = QString::fromUtf8(Bytes(c.input));
    const QString extra = QString::fromLatin1(c.extra);
    switch (c.source) {
    case Source::SettingValue:
        return SettingReport(extra);
    case Source::SettingsFile:
        return SettingsSummary();
    case Source::MainWindowLoad:
        return MainWindowReport();
    case Source::MainWindowExit:
        return MainWindowExitReport();
    case Source::SettingsStore:
        // Stores "102" as the palette and reads it back, so the report shows what the store kept
        // or what the reader falls back to.
        StoreSetting(SettingKey::palette, QStringLiteral("102"));
        return QStringLiteral("palette=%1").arg(ReadPalette());
    case Source::SavedListSave:
        return SaveReport(extra);
    case Source::SavedListDelete:
        return DeleteReport(extra);
    case Source::SavedListPage:
        return PageReport();
    case Source::CustomColorsRead:
        return CustomColorsReport();
    case Source::CustomColorsWrite:
        return WriteCustomColorBlock(DefaultCustomColorBlock(), nullptr) ? QStringLiteral("written")
                                                                         : QStringLiteral("failed");
    case Source::TypedText:
        // extra holds the DEC box index as text; toInt gives 0 for text that is not a number.
        return TypedTextReport(extra.toInt(), input);
    case Source::SavedPageAddress:
        return SavedPageReport(input);
    case Source::NamedPageAddress: {
        // An address naming no colour reports "none".
        const auto color = NamedColorsPageColor(input);
        return color ? ColorText(*color) : QStringLiteral("none");
    }
    case Source::PaletteImport:
        return PaletteImportReport(extra);
    }
    return QStringLiteral("unknown source");
}
