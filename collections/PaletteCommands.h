#pragma once

class PaletteFileDialog;
class QWidget;

// The saved colours window's Export and Import: the file comes from the
// dialog, what came of it is shown in a message box.

/// Writes the saved colours to the file the dialog names. A failure is shown
/// in a critical-stop box.
void ExportSavedColorsPalette(PaletteFileDialog& dialog, QWidget* owner);

/// Appends the colours of the palette the dialog names to the saved colours,
/// says how many were added and skipped, and reloads the saved colours window
/// when colours were added. A file that is not a palette is refused in a
/// critical-stop box and the list is left as it was.
void ImportSavedColorsPalette(PaletteFileDialog& dialog, QWidget* owner);
