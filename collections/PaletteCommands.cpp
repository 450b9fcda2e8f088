/*
 * Runs the saved colours window's Export and Import. Each command asks the PaletteFileDialog for a
 * path, stops silently on an empty one, then hands the path to the palette file code and shows its
 * message. An import that added colours also reloads the open saved colours window.
 */
#include "collections/PaletteCommands.h"

#include "collections/CollectionWindows.h"
#include "main_window/MsgBox.h"
#include "collections/PaletteFileDialog.h"
#include "collections/SavedColorsCommands.h"
#include "core/PaletteFile.h"

void ExportSavedColorsPalette(PaletteFileDialog& dialog, QWidget* owner) {
    const QString path = dialog.ExportPath(owner);
    if (path.isEmpty()) {
        return;
    }
    const PaletteExportResult result = ExportSavedColors(path);
    // Only a failed export shows anything; a successful one ends quietly.
    if (!result.written) {
        ShowCriticalError(result.message);
    }
}

void ImportSavedColorsPalette(PaletteFileDialog& dialog, QWidget* owner) {
    const QString path = dialog.ImportPath(owner);
    if (path.isEmpty()) {
        return;
    }
    const PaletteImportResult result = ImportPaletteIntoSavedColors(path);
    if (result.status == PaletteImportResult::NotImported) {
        ShowCriticalError(result.message);
        return;
    }
    // Any import that was not refused reports its message, even one that added nothing.
    ShowInformation(result.message);
    // With nothing added the list is unchanged, so the window is not rebuilt.
    if (result.added == 0) {
        return;
    }
    ReloadOpenSavedColorsWindow();
}
