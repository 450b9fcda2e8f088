#pragma once

#include "core/ColorModel.h"

#include <QColor>

#include <memory>
#include <optional>

class QWidget;
class frmDIruro;

// The colour dialog with the program's sixteen custom colours, kept between
// uses in CustomColors.ini.

inline constexpr qint32 CC_RGBINIT = 1;  // start on the given colour
inline constexpr qint32 CC_FULLOPEN = 2; // custom colours shown from the start

/// Where custom colour n (0 to 15) sits among QColorDialog's sixteen. The
/// dialog fills its two rows column by column; the program's colours run along
/// the rows, the first eight on the top one.
constexpr int CustomColorSlot(int colour) {
    return (colour % 8) * 2 + colour / 8;
}

/// The modal colour chooser. Its custom colours are QColorDialog's sixteen
/// (QColorDialog::setCustomColor / customColor, at CustomColorSlot): they are
/// set before Choose and read back after a confirmed one.
class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    /// The chosen colour when the user confirms, nothing when the dialog is
    /// cancelled, closed or cannot be shown.
    virtual std::optional<QColor> Choose(QWidget* owner, const QColor& initial) = 0;

};

/// Qt's colour dialog with its sixteen custom colours.
std::shared_ptr<ColorChooser> DesktopColorChooser();

/// Shows the dialog with the custom colours from the defaults and the file,
/// starting on `initial` when flags hold CC_RGBINIT. Returns the chosen
/// COLORREF, after writing the custom colours back to the file, or -1 when the
/// dialog was not confirmed (nothing is written then). A file that cannot be
/// read or written costs the custom colours, never the chosen colour; a
/// failed write is shown in a critical-stop box that names the cause.
qint32 ShowColorDialog(QWidget* owner, qint32 flags, COLORREF initial);

/// The main window's mShowColor: the dialog over the main window, starting on
/// CurrentColor; a chosen colour becomes CurrentColor and every view is
/// refreshed, a cancelled dialog changes nothing.
void ShowColorAndApply(frmDIruro& form);
