/*
 * Builds the main window's controls from a table in which each row gives a kind, a name, a
 * container name, a rectangle in twips and an optional text, colour and tooltip. setupUi goes
 * through the rows in order. For each row it looks up the container among the children already
 * made, creates the control through NewControl, names it and places it. It then adds two timers
 * and lets findIn fill the struct's pointers by object name. A container's row must come before
 * its children's, and later siblings are stacked above earlier ones. Member names of a control
 * array follow ControlName's "dTex(3)" form.
 */
#include "main_window/frmDIruroUi.h"

#include "core/CodeFormats.h"
#include "core/Language.h"
#include "core/MainView.h"
#include "main_window/ColorLabel.h"
#include "main_window/FrameBox.h"
#include "main_window/InstalledFonts.h"
#include "main_window/LuminanceBarRefresh.h"
#include "main_window/PictureBox.h"
#include "main_window/ShapeBox.h"
#include "main_window/Twips.h"
#include "main_window/ValueBox.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace {

constexpr COLORREF kRedText = 0x000000FF;
constexpr COLORREF kGreenText = 0x0000C000;
constexpr COLORREF kBlueText = 0x00FF0000;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kShapeGrey = 0x00808080;
// The active-border colour of the system, until the first refresh.
constexpr COLORREF kActiveBorder = 0x00B4B4B4;

using K = ControlKind;

// Later siblings lie above earlier ones: Label5 beneath the swatch, Picture4
// beneath Picture3, the luminance markers above the outline. Hue, saturation
// and luminance are on the left of each value frame, red, green and blue on the
// right; the letters of the DEC frame are Label1(0)-(5), the HEX frame's (6)-(11).
constexpr ControlRow kControls[] = {
    {K::TextBox, "Text1", nullptr, 6060, 1620, 615, 285},

    {K::Frame, "Frame1", nullptr, 120, 0, 1335, 1035, "HEX"},
    {K::LockedBox, "hTex(3)", "Frame1", 240, 240, 375, 195, "A0", kBlack},
    {K::Letter, "Label1(9)", "Frame1", 120, 240, 120, 195, "H", kBlack, "Shade"},
    {K::LockedBox, "hTex(4)", "Frame1", 240, 480, 375, 195, "00", kBlack},
    {K::Letter, "Label1(10)", "Frame1", 120, 480, 105, 195, "S", kBlack, "Contrast"},
    {K::LockedBox, "hTex(5)", "Frame1", 240, 720, 375, 195, "F0", kBlack},
    {K::Letter, "Label1(11)", "Frame1", 120, 720, 90, 195, "L", kBlack, "Brightness"},
    {K::LockedBox, "hTex(0)", "Frame1", 840, 240, 375, 195, "FF", kRedText},
    {K::Letter, "Label1(6)", "Frame1", 720, 240, 120, 195, "R", kRedText, "Red"},
    {K::LockedBox, "hTex(1)", "Frame1", 840, 480, 375, 195, "FF", kGreenText},
    {K::Letter, "Label1(7)", "Frame1", 720, 480, 120, 195, "G", kGreenText, "Green"},
    {K::LockedBox, "hTex(2)", "Frame1", 840, 720, 375, 195, "FF", kBlueText},
    {K::Letter, "Label1(8)", "Frame1", 720, 720, 105, 195, "B", kBlueText, "Blue"},

    {K::Frame, "Frame2", nullptr, 1560, 0, 1335, 1035, "DEC"},
    {K::ValueBox, "dTex(3)", "Frame2", 240, 240, 375, 195, "160", kBlack},
    {K::Letter, "Label1(3)", "Frame2", 120, 240, 120, 195, "H", kBlack, "Shade"},
    {K::ValueBox, "dTex(4)", "Frame2", 240, 480, 375, 195, "0", kBlack},
    {K::Letter, "Label1(4)", "Frame2", 120, 480, 105, 195, "S", kBlack, "Contrast"},
    {K::ValueBox, "dTex(5)", "Frame2", 240, 720, 375, 195, "240", kBlack},
    {K::Letter, "Label1(5)", "Frame2", 120, 720, 90, 195, "L", kBlack, "Brightness"},
    {K::ValueBox, "dTex(0)", "Frame2", 840, 240, 375, 195, "255", kRedText},
    {K::Letter, "Label1(0)", "Frame2", 720, 240, 120, 195, "R", kRedText, "Red"},
    {K::ValueBox, "dTex(1)", "Frame2", 840, 480, 375, 195, "255", kGreenText},
    {K::Letter, "Label1(1)", "Frame2", 720, 480, 120, 195, "G", kGreenText, "Green"},
    {K::ValueBox, "dTex(2)", "Frame2", 840, 720, 375, 195, "255", kBlueText},
    {K::Letter, "Label1(2)", "Frame2", 720, 720, 105, 195, "B", kBlueText, "Blue"},

    {K::FormatCombo, "Combo1", nullptr, 110, 1080, 1380, 315},
    {K::CodeBox, "dTex(7)", nullptr, 1560, 1110, 1300, 250},

    {K::Frame, "Frame3", nullptr, 120, 1380, 2775, 1155},
    {K::ColorLabel, "dvigHLabel(0)", "Frame3", 120, 180, 2550, 255, nullptr, 0x000000FF},
    {K::ColorLabel, "dvigHLabel(1)", "Frame3", 120, 480, 2550, 255, nullptr, 0x0000FF00},
    {K::ColorLabel, "dvigHLabel(2)", "Frame3", 120, 780, 2550, 255, nullptr, 0x00FF0000},
    {K::ColorLabel, "dvizhH(0)", "Frame3", 2650, 180, 20, 255, nullptr, kWhite},
    {K::ColorLabel, "dvizhH(1)", "Frame3", 2650, 480, 20, 255, nullptr, kWhite},
    {K::ColorLabel, "dvizhH(2)", "Frame3", 2650, 780, 20, 255, nullptr, kWhite},

    // The bar itself is drawn on the window; these lie over it.
    {K::Shape, "Shape1", nullptr, 3000, 90, 495, 2430, nullptr, kShapeGrey},
    {K::ClearLabel, "Label2", nullptr, kLuminanceBarLeft, kLuminanceBarTop, 255,
     kLuminanceBarHeight},
    {K::ColorLabel, "Label4(0)", nullptr, 3000, 1440, 120, 15, nullptr, kBlack},
    {K::ColorLabel, "Label4(1)", nullptr, 3390, 1440, 105, 15, nullptr, kBlack},

    {K::Frame, "Frame5", nullptr, 120, 2520, 1695, 1410},
    // Beneath the swatch, showing as its black edge.
    {K::ColorLabel, "Label5", "Frame5", 120, 200, 1455, 1110, nullptr, kBlack},
    {K::Swatch, "PicClr(1)", "Frame5", 165, 240, 1360, 1020, nullptr, kWhite},
    {K::Confirmation, "Label3", "PicClr(1)", 0, 360, 1395, 315, "&H009EC837&"},

    {K::Frame, "Frame4", nullptr, 1920, 2520, 1605, 1410},
    {K::PaletteBox, "PicClr(0)", "Frame4", 120, 200, 1350, 1110},

    {K::Magnifier, "Picture2", nullptr, 3540, 1080, 2000, 2000},
    {K::Magnifier, "Picture1", "Picture2", 0, 0, 300, 300},
    {K::SampleFrame, "Picture4", "Picture2", 875, 875, 160, 160},
    {K::SampleDot, "Picture3", "Picture2", 900, 900, 100, 100, nullptr, kActiveBorder},
};

// Hands FontWithFallbacks the families in order of preference, together with the TypeWriter style
// hint and a size of 9, so the code box stays monospaced where Courier New is not installed.
QFont CodeFont() {
    return FontWithFallbacks({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                              QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS"),
                              QStringLiteral("DejaVu Sans Mono")},
                             QFont::TypeWriter, 9);
}

// Does the same as CodeFont with sans-serif families at 9.75, then makes the result bold for the
// confirmation label.
QFont ConfirmationFont() {
    QFont font = FontWithFallbacks({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("DejaVu Sans")},
                                   QFont::SansSerif, 9.75);
    font.setBold(true);
    return font;
}

// Sets both Text, which line edits paint with, and WindowText, which labels paint with, so one
// helper colours value boxes and channel letters alike.
void SetTextColor(QWidget* control, COLORREF color) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Text, ToQColor(color));
    pal.setColor(QPalette::WindowText, ToQColor(color));
    control->setPalette(pal);
}

// Rows leave text and tip null when they have none. The null string this returns gives an empty
// caption and an empty tooltip, which shows no tooltip at all.
QString Latin1(const char* text) {
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

// A value box: no border, white, the text at the right.
QWidget* NewValueBox(const ControlRow& row, QWidget* container) {
    auto* box = new ValueBox(Latin1(row.text), container);
    box->setFrame(false);
    box->setAlignment(Qt::AlignRight);
    // Only LockedBox rows become read-only: the hTex boxes of the HEX frame can't be typed into,
    // while the dTex boxes of the DEC frame can.
    box->setReadOnly(row.kind == K::LockedBox);
    SetTextColor(box, row.color);
    return box;
}

// A channel letter: sized to its caption, transparent.
QWidget* NewLetter(const ControlRow& row, QWidget* container) {
    auto* label = new QLabel(Latin1(row.text), container);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The tip holds the channel's word, such as "Shade" for H, and the letter itself stays a
    // single character.
    label->setToolTip(Latin1(row.tip));
    SetTextColor(label, row.color);
    return label;
}

QWidget* NewFormatCombo(QWidget* container) {
    auto* combo = new QComboBox(container);
    for (const char* name : kCodeFormatNames) {
        combo->addItem(QString::fromLatin1(name));
    }
    // The whole list at once, without a scroll bar.
    combo->setMaxVisibleItems(combo->count());
    // An index of -1 leaves the combo with no format chosen, so it starts blank rather than on the
    // first name.
    combo->setCurrentIndex(-1);
    return combo;
}

QWidget* NewCodeBox(QWidget* container) {
    auto* box = new QLineEdit(container);
    box->setFrame(false);
    box->setAlignment(Qt::AlignHCenter);
    box->setReadOnly(true);
    box->setFont(CodeFont());
    return box;
}

QWidget* NewConfirmation(const ControlRow& row, QWidget* container) {
    auto* label = new QLabel(Latin1(row.text), container);
    // Plain text keeps the label from reading its text as rich text, whatever characters it holds.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(ConfirmationFont());
    // Without auto-fill, the white Window colour set below would not be painted behind the text.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    // The confirmation starts hidden, so building the window shows nothing over the swatch.
    label->hide();
    return label;
}

// Maps a row's kind to a new widget inside container. The form is passed only for its palette:
// Button (the face colour) fills the palette box and the magnifiers, and Base fills the sample
// frame. Every enumerator has a case; the final return covers only values outside the enum.
QWidget* NewControl(const ControlRow& row, QWidget* form, QWidget* container) {
    const QColor face = form->palette().color(QPalette::Button);
    switch (row.kind) {
    case K::TextBox:
        return new QLineEdit(container);
    case K::Frame:
        return new FrameBox(Latin1(row.text), container);
    case K::ValueBox:
    case K::LockedBox:
        return NewValueBox(row, container);
    case K::Letter:
        return NewLetter(row, container);
    case K::FormatCombo:
        return NewFormatCombo(container);
    case K::CodeBox:
        return NewCodeBox(container);
    case K::ColorLabel:
        return new ColorLabel(row.color, container);
    case K::ClearLabel:
        return new ColorLabel(ColorLabel::Transparent, container);
    case K::Shape:
        return new ShapeBox(ToQColor(row.color), container);
    case K::Swatch: {
        auto* swatch = new PictureBox(ToQColor(row.color), PictureBox::Border::None, container);
        swatch->setToolTip(Text(UiText::SwatchTooltip, true));
        return swatch;
    }
    case K::Confirmation:
        return NewConfirmation(row, container);
    case K::PaletteBox: {
        auto* palette = new PictureBox(face, PictureBox::Border::None, container);
        palette->setToolTip(Text(UiText::PaletteTooltip, true));
        return palette;
    }
    case K::Magnifier:
        return new PictureBox(face, PictureBox::Border::None, container);
    case K::SampleFrame:
        return new PictureBox(form->palette().color(QPalette::Base), PictureBox::Border::Sunken3D,
                              container);
    case K::SampleDot:
        return new PictureBox(ToQColor(row.color), PictureBox::Border::Sunken3D, container);
    }
    return nullptr;
}

// findChild searches the whole tree below form, so controls nested inside frames are found. The
// pointer comes back null when no child has that name or the child is not a T.
template <class T> void Find(const QWidget* form, const char* name, T*& control) {
    control = form->findChild<T*>(QString::fromLatin1(name));
}

// Looks up indices 0 to N-1 by their ControlName. For example, dTex has eight slots but the table
// makes only dTex(0) to (5) and dTex(7), so dTex[6] stays null.
template <class T, std::size_t N>
void FindArray(const QWidget* form, const char* name, std::array<T*, N>& controls) {
    for (std::size_t i = 0; i < N; ++i) {
        controls[i] = form->findChild<T*>(ControlName(name, int(i)));
    }
}

// The timer is parented to the form, so it is destroyed with it. It is only created here, not
// started; the interval is in milliseconds.
QTimer* NewTimer(QWidget* form, const char* name, int interval) {
    auto* timer = new QTimer(form);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

} // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const ControlRow> MainWindowControls() {
    return kControls;
}

// ControlName("dTex", 3) gives "dTex(3)", the exact form the table's names use, so lookups by
// index match rows by name.
QString ControlName(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(array)).arg(index);
}

void frmDIruroUi::setupUi(QWidget* form) {
    for (const ControlRow& row : kControls) {
        // The lookup finds the container only if its row came earlier in the table. Names must
        // also be unique, since findChild returns just one match.
        QWidget* container = row.parent != nullptr
                                 ? form->findChild<QWidget*>(QString::fromLatin1(row.parent))
                                 : form;
        QWidget* control = NewControl(row, form, container);
        control->setObjectName(QString::fromLatin1(row.name));
        // The position is relative to the container, which means frame children are placed inside
        // their frame's area.
        PlaceTwips(control, row.left, row.top, row.width, row.height);
    }
    // Timer1 runs at 10 ms and Timer2 at 500 ms.
    NewTimer(form, "Timer1", 10);
    NewTimer(form, "Timer2", 500);
    // Runs only after every row and both timers exist, so each name it looks up has been created.
    findIn(form);
}

// Works on any window already built from this table, not only one just set up here. A pointer
// whose name or type doesn't match stays null, as do unused array indices.
void frmDIruroUi::findIn(const QWidget* form) {
    Find(form, "Text1", Text1);
    Find(form, "Frame1", Frame1);
    Find(form, "Frame2", Frame2);
    Find(form, "Frame3", Frame3);
    Find(form, "Frame4", Frame4);
    Find(form, "Frame5", Frame5);
    FindArray(form, "dTex", dTex);
    FindArray(form, "hTex", hTex);
    FindArray(form, "Label1", Label1);
    Find(form, "Combo1", Combo1);
    FindArray(form, "dvigHLabel", dvigHLabel);
    FindArray(form, "dvizhH", dvizhH);
    Find(form, "Shape1", Shape1);
    Find(form, "Label2", Label2);
    FindArray(form, "Label4", Label4);
    Find(form, "Label5", Label5);
    FindArray(form, "PicClr", PicClr);
    Find(form, "Label3", Label3);
    Find(form, "Picture1", Picture1);
    Find(form, "Picture2", Picture2);
    Find(form, "Picture3", Picture3);
    Find(form, "Picture4", Picture4);
    Find(form, "Timer1", Timer1);
    Find(form, "Timer2", Timer2);
}
