// The main window without a mouse and for a screen reader: keys and the
// wheel on the sliders, the luminance bar and the swatch, Ctrl+V of a colour,
// and the names the controls are read out by.
#include "main_window/frmDIruro.h"

#include "core/CodeFormats.h"
#include "core/ColorText.h"
#include "core/Language.h"
#include "main_window/ColorLabel.h"
#include "main_window/InputCodes.h"
#include "main_window/PictureBox.h"
#include "main_window/ValueBox.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kRgbHexFormat = 5;
constexpr int kBigStep = 10;
constexpr int kChannelMax = 255;
constexpr int kTwipsPerLuminance = 10;

// Left, Right, Up, Down, Home and End as a step or an end: +1 or -1, times 10
// with Shift. Nothing for other keys.
struct Move {
    int step = 0;
    bool toStart = false;
    bool toEnd = false;
};

std::optional<Move> MoveOf(const QKeyEvent& event) {
    const int size = (event.modifiers() & Qt::ShiftModifier) ? kBigStep : 1;
    switch (event.key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        return Move{size};
    case Qt::Key_Left:
    case Qt::Key_Down:
        return Move{-size};
    case Qt::Key_Home:
        return Move{0, true, false};
    case Qt::Key_End:
        return Move{0, false, true};
    default:
        return std::nullopt;
    }
}

// One notch of the wheel, whichever way it turns, is one step.
int WheelStep(const QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    return turn > 0 ? 1 : turn < 0 ? -1 : 0;
}

bool IsMenuKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

bool IsCopyKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    return event.matches(QKeySequence::Copy) ||
           (plain && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
                      event.key() == Qt::Key_Space));
}

void SetNameIfChanged(QWidget* widget, const QString& name) {
    // Every change is an event to the screen reader; a refresh runs a
    // hundred times a second while the eyedropper is out.
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
}

} // namespace

void frmDIruro::MakeKeyboardOperable() {
    for (ColorLabel* slider : ui.dvigHLabel) {
        slider->setFocusPolicy(Qt::StrongFocus);
    }
    ui.Label2->setFocusPolicy(Qt::StrongFocus);
    // Reached with Tab only: a click that starts the eyedropper must not put
    // a focus frame over the very pixels it reads.
    ui.PicClr[0]->setFocusPolicy(Qt::TabFocus);
    // Shown only while the eyedropper runs: no Tab stop while hidden, and
    // nothing a key could do to them while shown.
    for (PictureBox* magnifier : {ui.Picture1, ui.Picture2, ui.Picture3, ui.Picture4}) {
        magnifier->setFocusPolicy(Qt::NoFocus);
    }
    // After the code box, in the order they stand.
    setTabOrder(ui.dTex[7], ui.dvigHLabel[0]);
    setTabOrder(ui.dvigHLabel[0], ui.dvigHLabel[1]);
    setTabOrder(ui.dvigHLabel[1], ui.dvigHLabel[2]);
    setTabOrder(ui.dvigHLabel[2], ui.Label2);
    // The letters name their boxes: R, G, B for 0-2 and H, S, L for 3-5, the
    // decimal ones in Label1(0)-(5), the hexadecimal ones in (6)-(11).
    for (int i = 0; i < 6; ++i) {
        ui.Label1[i]->setBuddy(ui.dTex[i]);
        ui.Label1[i + 6]->setBuddy(ui.hTex[i]);
    }
}

bool frmDIruro::HandleControlKey(QObject* watched, const QKeyEvent& event) {
    if (event.matches(QKeySequence::Paste)) {
        return PasteKey(watched);
    }
    for (int i = 0; i < 3; ++i) {
        if (watched == ui.dvigHLabel[i]) {
            const auto move = MoveOf(event);
            if (move) {
                const int value = move->toStart ? 0 : move->toEnd ? kChannelMax
                                                                  : ChannelValue(i) + move->step;
                SetChannel(i, value);
            }
            return move.has_value();
        }
    }
    if (watched == ui.Label2) {
        const auto move = MoveOf(event);
        if (move) {
            // Home is the top of the bar, white; End its bottom, black.
            const int luminance = move->toStart ? HLSMAX
                                  : move->toEnd ? 0
                                                : BarLuminance() + move->step;
            SetBarLuminance(luminance);
        }
        return move.has_value();
    }
    if (IsMenuKey(event) && (watched == ui.PicClr[0] || watched == ui.PicClr[1])) {
        auto* picture = static_cast<QWidget*>(watched);
        const QPoint at = picture->mapToGlobal(picture->rect().center());
        if (watched == ui.PicClr[0]) {
            emit paletteMenuRequested(at);
        } else {
            emit swatchMenuRequested(at);
        }
        return true;
    }
    if (watched == ui.PicClr[1] && IsCopyKey(event)) {
        PicClr_DblClick(1);
        return true;
    }
    return false;
}

bool frmDIruro::HandleWheel(QObject* watched, const QWheelEvent& event) {
    const int step = WheelStep(event);
    for (int i = 0; i < 3; ++i) {
        if (watched == ui.dvigHLabel[i]) {
            SetChannel(i, ChannelValue(i) + step);
            return true;
        }
    }
    if (watched == ui.Label2) {
        SetBarLuminance(BarLuminance() + step);
        return true;
    }
    return false;
}

int frmDIruro::ChannelValue(int index) const {
    const quint8 channels[3] = {CurrentColor.red, CurrentColor.green, CurrentColor.blue};
    return channels[index];
}

void frmDIruro::SetChannel(int index, int value) {
    // The same as the mouse at that value's place on the slider.
    ChannelSlider(index, kButtonLeft, std::clamp(value, 0, kChannelMax) * 10.0);
}

int frmDIruro::BarLuminance() const {
    // Where the keys or the mouse last put the bar; after any other change,
    // the luminance the refresh computed. The colour's own may round back.
    return m_barLuminance >= 0 ? m_barLuminance : CurrentHLS.luminance;
}

void frmDIruro::SetBarLuminance(int luminance) {
    luminance = std::clamp(luminance, 0, HLSMAX);
    LuminanceBar(kButtonLeft, double((HLSMAX - luminance) * kTwipsPerLuminance));
}

bool frmDIruro::PasteKey(QObject* watched) {
    // A plain number goes into the value box that has the focus, as any
    // paste there does; everything else is a colour.
    for (int i = 0; i < 6; ++i) {
        if (watched == ui.dTex[i] && IsPlainNumber(QGuiApplication::clipboard()->text())) {
            return false;
        }
    }
    PasteColor();
    return true;
}

void frmDIruro::PasteColor() {
    const QString text = QGuiApplication::clipboard()->text();
    // "12,34,56" is both RGB(dec) and RGB(hex): who has RGB(hex) chosen
    // most likely copied it from here.
    const TripleReading digitsOnly =
        FormatIndex() == kRgbHexFormat ? TripleReading::Hexadecimal : TripleReading::Decimal;
    if (const auto color = ColorFromText(text, digitsOnly)) {
        CurrentColor = *color;
        doIt();
        return;
    }
    ShowConfirmation(Text(UiText::PasteNotAColor));
}

void frmDIruro::ShowConfirmation(const QString& text) {
    ui.Label3->setText(text);
    ui.Label3->show();
    // A second one within the half second starts the time again.
    ui.Timer2->start();
}

void frmDIruro::NameControls() {
    const UiText channels[6] = {UiText::AccessibleRed, UiText::AccessibleGreen,
                                UiText::AccessibleBlue, UiText::AccessibleHue,
                                UiText::AccessibleSaturation, UiText::AccessibleLuminance};
    for (int i = 0; i < 6; ++i) {
        ui.dTex[i]->setAccessibleName(Text(UiText::AccessibleDecimalBox).arg(Text(channels[i])));
        ui.hTex[i]->setAccessibleName(
            Text(UiText::AccessibleHexadecimalBox).arg(Text(channels[i])));
    }
    ui.dTex[7]->setAccessibleName(Text(UiText::AccessibleCodeBox));
    ui.Combo1->setAccessibleName(Text(UiText::AccessibleFormatBox));
    ui.PicClr[0]->setAccessibleName(Text(UiText::AccessiblePalette));
    ui.Picture2->setAccessibleName(Text(UiText::AccessibleMagnifier));
    // Outside the client area and used by nothing: it holds the focus at the
    // start, and a screen reader says the program's name there.
    ui.Text1->setAccessibleName(windowTitle());
    ShowAccessibleValues();
}

void frmDIruro::ShowAccessibleValues() {
    const UiText channels[3] = {UiText::AccessibleRed, UiText::AccessibleGreen,
                                UiText::AccessibleBlue};
    for (int i = 0; i < 3; ++i) {
        SetNameIfChanged(ui.dvigHLabel[i], Text(UiText::AccessibleSlider)
                                               .arg(Text(channels[i]))
                                               .arg(ChannelValue(i)));
    }
    SetNameIfChanged(ui.Label2, Text(UiText::AccessibleLuminanceBar).arg(ui.dTex[5]->text()));
    SetNameIfChanged(ui.PicClr[1], Text(UiText::AccessibleSwatch).arg(CodeTextOf(CurrentColor, 0)));
}
