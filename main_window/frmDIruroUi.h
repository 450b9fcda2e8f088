#pragma once

#include "core/ColorModel.h"

#include <QString>

#include <array>
#include <span>

class ColorLabel;
class FrameBox;
class PictureBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QWidget;
class ShapeBox;
class ValueBox;

// What a row of the control table builds.
enum class ControlKind {
    TextBox,     // a plain text box
    Frame,       // an etched frame, the text its caption
    ValueBox,    // a white box without border, the text its design value
    LockedBox,   // the same, read-only
    Letter,      // a channel letter, the tip its tooltip
    FormatCombo, // the list of code formats
    CodeBox,     // the read-only code in the chosen format
    ColorLabel,  // nothing but its background colour
    ClearLabel,  // a transparent label that only takes the mouse
    Shape,       // the outline round the luminance bar
    Swatch,      // the picture box showing the current colour
    Confirmation,
    PaletteBox,
    Magnifier,   // a picture box in the button face colour
    SampleFrame, // a sunken picture box in the text background colour
    SampleDot,   // a sunken picture box, the colour its background
};

// One control of the main window. Later rows lie above earlier siblings.
struct ControlRow {
    ControlKind kind;
    const char* name;   // the program's name, a control array's with its index: "dTex(3)"
    const char* parent; // the container's name; null for the window itself
    double left;        // twips, within the container
    double top;
    double width;
    double height;
    const char* text = nullptr;
    COLORREF color = 0;
    const char* tip = nullptr;
};

/// Every control of the main window, in the order they are made.
std::span<const ControlRow> MainWindowControls();

/// A control array's member name, as the controls carry it: "dTex(3)".
QString ControlName(const char* array, int index);

// The main window's controls under the program's names; a control array's
// unused index is null.
struct frmDIruroUi {
    QLineEdit* Text1 = nullptr;
    FrameBox* Frame1 = nullptr;
    FrameBox* Frame2 = nullptr;
    FrameBox* Frame3 = nullptr;
    FrameBox* Frame4 = nullptr;
    FrameBox* Frame5 = nullptr;
    std::array<QLineEdit*, 8> dTex{};
    std::array<ValueBox*, 6> hTex{};
    std::array<QLabel*, 12> Label1{};
    QComboBox* Combo1 = nullptr;
    std::array<ColorLabel*, 3> dvigHLabel{};
    std::array<ColorLabel*, 3> dvizhH{};
    ShapeBox* Shape1 = nullptr;
    ColorLabel* Label2 = nullptr;
    std::array<ColorLabel*, 2> Label4{};
    ColorLabel* Label5 = nullptr;
    std::array<PictureBox*, 2> PicClr{};
    QLabel* Label3 = nullptr;
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;
    PictureBox* Picture3 = nullptr;
    PictureBox* Picture4 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    /// Builds the controls of the table on the window, and its timers.
    void setupUi(QWidget* form);
    /// Finds the controls by name on a window already built.
    void findIn(const QWidget* form);
};
