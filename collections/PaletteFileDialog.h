#pragma once

#include <QString>

#include <memory>

class QWidget;

/// Where a palette goes to or comes from: the standard file dialog, behind an
/// interface so that a test can answer in its place.
class PaletteFileDialog {
public:
    virtual ~PaletteFileDialog() = default;

    /// The file to export to, its suffix naming the format (.gpl, .css or
    /// .txt); empty when the user cancels.
    virtual QString ExportPath(QWidget* owner) = 0;
    /// The file to import; empty when the user cancels.
    virtual QString ImportPath(QWidget* owner) = 0;
};

/// The standard file dialog.
std::unique_ptr<PaletteFileDialog> MakeStandardPaletteFileDialog();
