#include "main_window/frmDIruro.h"

#include "core/CodeFormats.h"
#include "core/EyedropperCursor.h"
#include "core/Language.h"
#include "core/PalettePictures.h"
#include "core/Program.h"
#include "core/SettingsStore.h"
#include "flat_combo/mFlatCombo.h"
#include "main_window/ColorLabel.h"
#include "main_window/Eyedropper.h"
#include "main_window/Forms.h"
#include "main_window/InputCodes.h"
#include "main_window/InstalledFonts.h"
#include "main_window/LuminanceBarRefresh.h"
#include "main_window/MsgBox.h"
#include "main_window/PictureBox.h"
#include "main_window/ScreenReader.h"
#include "main_window/SessionFacts.h"
#include "main_window/SkipOnFailure.h"
#include "main_window/Twips.h"
#include "main_window/TypedValue.h"
#include "main_window/ValueBox.h"
#include "resources/ProgramIcon.h"

#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

QFont DialogFont() {
    return FontWithFallbacks({QStringLiteral("Microsoft Sans Serif"),
                              QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                              QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                              QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")},
                             QFont::SansSerif, 8.25);
}

void SetBoxText(QLineEdit* box, const QString& text) {
    // Rewriting an unchanged text would only move the caret.
    if (box->text() != text) {
        box->setText(text);
    }
}

// The mouse as the handlers count it: X and Y in twips from the control's corner.
struct MouseArgs {
    int Shift;
    double X;
    double Y;
};

MouseArgs ArgsOf(const QMouseEvent& event) {
    return {ShiftStateOf(event.modifiers()), PixelsToTwips(event.position().x()),
            PixelsToTwips(event.position().y())};
}

} // namespace

frmDIruro::frmDIruro()
    : Form(QString::fromLatin1(kFormName),
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    // A fixed border: the user cannot resize the window.
    setFixedSize(ClientSizeForOuter(kMainWindowWidth, kMainWindowHeight));
    setFont(DialogFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    setWindowIcon(ProgramIcon());
    ui.setupUi(this);
    SetTabOrder();
    MakeKeyboardOperable();
    WatchKeys();
    ConnectControls();
    ConnectEyedropper();
    m_eyedropper->SetFrozenPickerOnPress(IsWaylandSession(CurrentSessionFacts(0, nullptr)));
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &frmDIruro::NoteFocusWindow);
    // First in the Tab order, so it holds the focus when the window opens.
    ui.Text1->setFocus();
}

frmDIruro::~frmDIruro() {
    // The children outlive this part of the object; their last events must
    // not reach a half-destroyed filter.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->removeEventFilter(this);
    }
}

void frmDIruro::SetTabOrder() {
    const QList<QWidget*> order = {
        ui.Text1,     ui.hTex[3],  ui.hTex[4],  ui.hTex[5],  ui.hTex[0], ui.hTex[1], ui.hTex[2],
        ui.dTex[3],   ui.dTex[4],  ui.dTex[5],  ui.dTex[0],  ui.dTex[1], ui.dTex[2], ui.PicClr[0],
        ui.PicClr[1], ui.Picture2, ui.Picture3, ui.Picture4, ui.Combo1,  ui.dTex[7], ui.Picture1};
    for (int i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void frmDIruro::WatchKeys() {
    // Every key of every control reaches the window first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void frmDIruro::ConnectControls() {
    for (int i = 0; i < 3; ++i) {
        connect(ui.dvigHLabel[i], &ColorLabel::mousePressed, this, [this, i](const QMouseEvent& e) {
            const MouseArgs a = ArgsOf(e);
            dvigHLabel_MouseDown(i, ButtonStateOf(e.buttons()), a.Shift, a.X, a.Y);
        });
        connect(ui.dvigHLabel[i], &ColorLabel::mouseMoved, this, [this, i](const QMouseEvent& e) {
            const MouseArgs a = ArgsOf(e);
            dvigHLabel_MouseMove(i, ButtonStateOf(e.buttons()), a.Shift, a.X, a.Y);
        });
    }
    connect(ui.Label2, &ColorLabel::mousePressed, this, [this](const QMouseEvent& e) {
        const MouseArgs a = ArgsOf(e);
        Label2_MouseDown(ButtonStateOf(e.buttons()), a.Shift, a.X, a.Y);
    });
    connect(ui.Label2, &ColorLabel::mouseMoved, this, [this](const QMouseEvent& e) {
        const MouseArgs a = ArgsOf(e);
        Label2_MouseMove(ButtonStateOf(e.buttons()), a.Shift, a.X, a.Y);
    });
    for (int i = 0; i < 2; ++i) {
        // The button that went down or up, not every button held.
        connect(ui.PicClr[i], &PictureBox::mousePressed, this, [this, i](const QMouseEvent& e) {
            const MouseArgs a = ArgsOf(e);
            PicClr_MouseDown(i, ButtonStateOf(e.button()), a.Shift, a.X, a.Y);
        });
        connect(ui.PicClr[i], &PictureBox::mouseReleased, this, [this, i](const QMouseEvent& e) {
            const MouseArgs a = ArgsOf(e);
            PicClr_MouseUp(i, ButtonStateOf(e.button()), a.Shift, a.X, a.Y);
        });
        connect(ui.PicClr[i], &PictureBox::doubleClicked, this, [this, i](const QMouseEvent& e) {
            if (e.button() == Qt::LeftButton) {
                PicClr_DblClick(i);
            }
        });
    }
    for (int i = 0; i < 6; ++i) {
        connect(ui.hTex[i], &ValueBox::clicked, this, [this, i] { hTex_Click(i); });
    }
    connect(ui.Combo1, &QComboBox::currentIndexChanged, this, &frmDIruro::Combo1_Click);
    connect(ui.Timer2, &QTimer::timeout, this, &frmDIruro::Timer2_Timer);
}

void frmDIruro::ConnectEyedropper() {
    m_eyedropper = new Eyedropper(this, ui.PicClr[0], ui.Picture1, ui.Picture2, ui.Timer1);
    connect(m_eyedropper, &Eyedropper::picked, this, [this](RgbColor color) {
        CurrentColor = color;
        doIt();
    });
    connect(m_eyedropper, &Eyedropper::ending, this, &frmDIruro::CloseMagnifier);
}

int frmDIruro::FormatIndex() const {
    return ui.Combo1->currentIndex();
}

COLORREF frmDIruro::SwatchColor() const {
    return ui.PicClr[1]->BackColor();
}

void frmDIruro::ShowPalettePicture(const QPixmap& picture) {
    ui.PicClr[0]->SetPicture(picture);
}

ScreenReader* frmDIruro::ScreenDc() const {
    return m_eyedropper->Display();
}

// --- Load, activation, resize, unload ---------------------------------------------------

void frmDIruro::Form_Load() {
    UseEnglish = GetSystemDefaultLangID() != 1049;
    ExtendSystemMenu();
    AttachFlatCombo(ui.Combo1, kOleButtonFace, kOleButtonShadow, kOleButtonHighlight);

    const ScreenTwips screen = ScreenSize();
    Move(ReadGeometry(SettingKey::tintelleft, screen), ReadGeometry(SettingKey::tinteltop, screen),
         kMainWindowWidth, kMainWindowHeight);
    ui.Combo1->setCurrentIndex(ReadFormat());
    // Keep the window on the screen.
    if (Left() > screen.width - Width()) {
        Move(screen.width - Width(), Top());
    }
    if (Top() > screen.height - Height()) {
        Move(Left(), screen.height - Height());
    }
    // Shown only while the eyedropper runs.
    ui.PicClr[0]->SetMouseIcon(QCursor(EyedropperCursor::bitmap(), EyedropperCursor::mask(),
                                       EyedropperCursor::hotSpot().x(),
                                       EyedropperCursor::hotSpot().y()));
    CurrentColor = ReadColor();
    ui.PicClr[0]->SetPicture(QPixmap::fromImage(PalettePicture(ReadPalette())));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    m_eyedropper->OpenDisplay();
    if (!UseEnglish) {
        ui.PicClr[1]->setToolTip(Text(UiText::SwatchTooltip));
        ui.PicClr[0]->setToolTip(Text(UiText::PaletteTooltip));
    }
    NameControls();
}

void frmDIruro::Form_Activate() {
    doIt();
}

void frmDIruro::Form_Resize() {
    // A hidden window changes its state too (the tray's Show restores it
    // before showing it); only a shown one goes to the tray.
    if (isMinimized() && isVisible()) {
        emit trayIconRequested(QString::fromLatin1(kProgramTitle), windowIcon());
    }
}

void frmDIruro::HideInTray() {
    // Once the state change is through: showMinimized() shows the window
    // after setting the state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isMinimized()) {
                hide();
            }
        },
        Qt::QueuedConnection);
}

void frmDIruro::StoreSettingsAtUnload() {
    QList<SettingValue> values{
        {SettingKey::format, QString::number(ui.Combo1->currentIndex())},
        {SettingKey::r, QString::number(CurrentColor.red)},
        {SettingKey::g, QString::number(CurrentColor.green)},
        {SettingKey::b, QString::number(CurrentColor.blue)},
    };
    // Hidden in the tray, the window keeps the place it had before.
    if (!isMinimized()) {
        values.append({SettingKey::tintelleft, NumberText(Left())});
        values.append({SettingKey::tinteltop, NumberText(Top())});
    }
    // One write: on a full disk the file keeps all the old values, not some
    // of each, and the user learns that the settings were not kept.
    const QString error = StoreSettings(values);
    if (!error.isEmpty()) {
        ShowCriticalError(error);
    }
}

void frmDIruro::Form_Unload() {
    // Unloading ends a pick the release would have ended, the window back in
    // its place before it is stored.
    SkipOnFailure([&] { m_eyedropper->End(); });
    SkipOnFailure([&] { m_eyedropper->EndScreenPick(); });
    SkipOnFailure([&] { m_eyedropper->CloseDisplay(); });
    SkipOnFailure([&] { DetachFlatCombo(ui.Combo1); });
    SkipOnFailure([&] { StoreSettingsAtUnload(); });
    if (isMinimized()) {
        // Hidden in the tray: only the tray's Exit closes it, and that unloads
        // every window itself.
        return;
    }
    // From the last loaded to the first; this window's own entry does nothing.
    for (int i = Forms::Count() - 1; i >= 0; --i) {
        SkipOnFailure([&] { Forms::Unload(Forms::Item(i)); });
    }
}

// --- The refresh --------------------------------------------------------------------------

void frmDIruro::doIt() {
    m_view.Combo1ListIndex = ui.Combo1->currentIndex();
    ::doIt(m_view, CurrentColor, CurrentHLS);
    m_barLuminance = -1;
    ShowView();
    RecolourTestWindow();
}

void frmDIruro::ShowFormattedCode() {
    m_view.Combo1ListIndex = ui.Combo1->currentIndex();
    // The code is built from the boxes as they read at this moment.
    for (int i = 0; i < 3; ++i) {
        m_view.dTex[i] = ui.dTex[i]->text();
        m_view.hTex[i] = ui.hTex[i]->text();
    }
    ::ShowFormattedCode(m_view, CurrentColor);
    SetBoxText(ui.dTex[7], m_view.dTex[7]);
    RecolourTestWindow();
}

void frmDIruro::ShowView() {
    for (int i = 0; i < 6; ++i) {
        SetBoxText(ui.dTex[i], m_view.dTex[i]);
        SetBoxText(ui.hTex[i], m_view.hTex[i]);
    }
    SetBoxText(ui.dTex[7], m_view.dTex[7]);
    for (int i = 0; i < 3; ++i) {
        ui.dvigHLabel[i]->SetBackColor(m_view.dvigHLabelBackColor[i]);
        MoveLeftTwips(ui.dvizhH[i], m_view.dvizhHLeft[i]);
    }
    ui.PicClr[1]->SetBackColor(m_view.PicClr1BackColor);
    ui.Picture3->SetBackColor(m_view.Picture3BackColor);
    m_barHueText = m_view.dTex[3];
    m_barSaturationText = m_view.dTex[4];
    if (m_barColors != m_view.luminanceBar) {
        m_barColors = m_view.luminanceBar;
        update(LuminanceBarRect());
    }
    for (int i = 0; i < 2; ++i) {
        MoveTopTwips(ui.Label4[i], m_view.Label4Top[i]);
    }
    ShowAccessibleValues();
}

void frmDIruro::RecolourTestWindow() {
    // Never loads the test window, only recolours it when it is open.
    if (Form* test = Forms::Find(QStringLiteral("frmTest"))) {
        test->SetBackColor(PackRgb(CurrentColor));
    }
    emit currentColorShown(CurrentColor);
}

QRect frmDIruro::LuminanceBarRect() const {
    const int left = TwipsToPixels(kLuminanceBarLeft);
    const int right = TwipsToPixels(kLuminanceBarRight);
    const int top = TwipsToPixels(LuminanceLineY(0));
    const int bottom = TwipsToPixels(LuminanceLineY(kLuminanceLines - 1));
    return QRect(left, top, right - left, bottom - top + 1);
}

const LuminanceBarColors& frmDIruro::LuminanceBarFor(const QString& hueText,
                                                     const QString& saturationText) {
    if (hueText != m_barHueText || saturationText != m_barSaturationText) {
        m_barHueText = hueText;
        m_barSaturationText = saturationText;
        m_barColors = ComputeLuminanceBar(hueText, saturationText);
    }
    return m_barColors;
}

void frmDIruro::DrawLuminanceBar(QPainter& painter) {
    // From the boxes' texts at drawing time: the user may be typing in them.
    const LuminanceBarColors& colors = LuminanceBarFor(ui.dTex[3]->text(), ui.dTex[4]->text());
    const QRect bar = LuminanceBarRect();
    // One pixel row per line; where two lines fall on one row the later,
    // darker one stays.
    for (int i = 0; i < kLuminanceLines; ++i) {
        painter.fillRect(QRect(bar.left(), TwipsToPixels(LuminanceLineY(i)), bar.width(), 1),
                         ToQColor(colors[i]));
    }
}

// --- Direct editing -------------------------------------------------------------------------

void frmDIruro::dvigHLabel_MouseDown(int Index, int Button, int, double X, double) {
    ChannelSlider(Index, Button, X);
}

void frmDIruro::dvigHLabel_MouseMove(int Index, int Button, int, double X, double) {
    ChannelSlider(Index, Button, X);
}

void frmDIruro::ChannelSlider(int Index, int Button, double X) {
    // Past either end a drag leaves the last value reached there.
    if (Button != kButtonLeft || !(X >= 0 && X <= 2550) || Index < 0 || Index > 2) {
        return;
    }
    const auto value = quint8(int(RoundHalfEven(X)) / 10);
    quint8* channels[3] = {&CurrentColor.red, &CurrentColor.green, &CurrentColor.blue};
    *channels[Index] = value;
    doIt();
}

void frmDIruro::Label2_MouseDown(int Button, int, double, double Y) {
    LuminanceBar(Button, Y);
}

void frmDIruro::Label2_MouseMove(int Button, int, double, double Y) {
    LuminanceBar(Button, Y);
}

void frmDIruro::LuminanceBar(int Button, double Y) {
    if (Button != kButtonLeft || !(Y >= 0 && Y <= kLuminanceBarHeight)) {
        return;
    }
    m_view.Combo1ListIndex = ui.Combo1->currentIndex();
    // The hue and saturation come from the boxes and stay as they are.
    m_view.dTex[3] = ui.dTex[3]->text();
    m_view.dTex[4] = ui.dTex[4]->text();
    LuminanceBarRefresh(m_view, Y, CurrentColor, CurrentHLS);
    m_barLuminance = HLSMAX - int(RoundHalfEven(Y)) / 10;
    ShowView();
    RecolourTestWindow();
}

void frmDIruro::dTex_KeyUp(int Index, int, int) {
    // A key that changed no text (Tab, Shift, an arrow) applies nothing: the
    // round trip through hue, luminance and saturation would move the colour.
    if (Index < 0 || Index >= int(ui.dTex.size()) || ui.dTex[Index] == nullptr ||
        ui.dTex[Index]->text() == m_view.dTex[Index]) {
        return;
    }
    const RgbColor remembered = CurrentColor;
    if (!ReadTypedValues(Index)) {
        // Undone without a word: the refresh writes the previous values back.
        CurrentColor = remembered;
        doIt();
        return;
    }
    if (Index < 3 || Index > 5) {
        doIt();
        return;
    }
    // The other two stay as they read, as the luminance bar keeps them:
    // typing 176 digit by digit passes through 1, a grey without hue.
    std::array<QString, 3> typed;
    for (int i = 0; i < 3; ++i) {
        typed[std::size_t(i)] = QString::number(*ByteValue(ui.dTex[3 + i]->text()));
    }
    doIt();
    KeepTypedHls(typed);
}

void frmDIruro::KeepTypedHls(const std::array<QString, 3>& texts) {
    for (int i = 0; i < 3; ++i) {
        m_view.dTex[3 + i] = texts[std::size_t(i)];
        m_view.hTex[3 + i] = ToHex2(texts[std::size_t(i)]);
    }
    // The bar is drawn from the hue and saturation texts.
    m_view.luminanceBar = ComputeLuminanceBar(texts[0], texts[1]);
    ShowView();
}

bool frmDIruro::ReadTypedValues(int Index) {
    if (Index >= 0 && Index <= 2) {
        const auto red = ByteValue(ui.dTex[0]->text());
        const auto green = ByteValue(ui.dTex[1]->text());
        const auto blue = ByteValue(ui.dTex[2]->text());
        if (!red || !green || !blue) {
            return false;
        }
        CurrentColor = RgbColor{*red, *green, *blue};
    } else if (Index >= 3 && Index <= 5) {
        const auto hue = ByteValue(ui.dTex[3]->text());
        const auto saturation = ByteValue(ui.dTex[4]->text());
        const auto luminance = ByteValue(ui.dTex[5]->text());
        if (!hue || !saturation || !luminance) {
            return false;
        }
        // 241 to 255 are handed on as they are.
        CurrentColor = UnpackColorRef(std::int32_t(ColorHLSToRGB(*hue, *luminance, *saturation)));
    }
    return true;
}

void frmDIruro::hTex_Click(int Index) {
    if (Index < 0 || Index > 5) {
        return;
    }
    ui.hTex[Index]->setSelection(0, int(ui.hTex[Index]->text().size()));
}

void frmDIruro::PicClr_DblClick(int Index) {
    if (Index != 1) {
        return;
    }
    const QString code = ui.dTex[7]->text();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(code);
    ShowConfirmation(code);
}

void frmDIruro::Timer2_Timer() {
    ui.Label3->hide();
    ui.Timer2->stop();
}

void frmDIruro::Combo1_Click() {
    ShowFormattedCode();
}

void frmDIruro::mShowColor() {
    emit colorDialogRequested();
}

// --- Eyedropper and magnifier ---------------------------------------------------------------

void frmDIruro::PicClr_MouseDown(int Index, int Button, int, double, double) {
    // Another button during a pick: a menu opened now would take the release
    // that ends the pick.
    if (Index != 0 || IsEyedropperRunning()) {
        return;
    }
    if (Button != kButtonLeft) {
        emit paletteMenuRequested(QCursor::pos());
        return;
    }
    if (FrozenPickerOnPress()) {
        PickFromScreen();
        return;
    }
    ChooseMagnifierLayout();
    m_eyedropper->Start(CurrentColor);
}

void frmDIruro::PicClr_MouseUp(int Index, int Button, int, double, double) {
    if (Index == 0) {
        // Only the release of the button that started the pick ends it.
        if (Button == kButtonLeft) {
            m_eyedropper->End();
        }
    } else if (Index == 1 && Button != kButtonLeft) {
        emit swatchMenuRequested(QCursor::pos());
        activateWindow();
    }
}

void frmDIruro::CloseMagnifier() {
    LayoutCompact();
    if (m_placeBeforeMagnifier) {
        Move(m_placeBeforeMagnifier->x(), m_placeBeforeMagnifier->y());
        m_placeBeforeMagnifier.reset();
    }
    const QColor background = palette().color(QPalette::Window);
    ui.Picture2->SetBackColor(background);
    ui.Picture1->SetBackColor(background);
}

bool frmDIruro::IsEyedropperRunning() const {
    return m_eyedropper->IsRunning();
}

bool frmDIruro::FrozenPickerOnPress() const {
    return m_eyedropper->FrozenPickerOnPress();
}

void frmDIruro::SetFrozenPickerOnPress(bool on) {
    m_eyedropper->SetFrozenPickerOnPress(on);
}

void frmDIruro::Timer1_Timer() {
    m_eyedropper->Sample();
}

void frmDIruro::PickFromScreen() {
    m_eyedropper->PickFromScreen(ui.Combo1->currentIndex());
}

void frmDIruro::ChooseMagnifierLayout() {
    // The screen the window is on, which need not be the primary one.
    const QScreen* own = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QRect pixels = own != nullptr ? own->geometry() : QRect();
    const QRectF area(PixelsToTwips(pixels.x()), PixelsToTwips(pixels.y()),
                      PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
    const MagnifierPlacement place = PlaceMagnifier(Left(), Top(), area);
    if (place.left != Left() || place.top != Top()) {
        m_placeBeforeMagnifier = QPointF(Left(), Top());
        Move(place.left, place.top);
    }
    if (place.layout == MagnifierLayout::Right) {
        LayoutMagnifierRight();
    } else {
        LayoutMagnifierBelow();
    }
}

void frmDIruro::LayoutCompact() {
    SetHeight(kMainWindowHeight);
    SetWidth(kMainWindowWidth);
}

void frmDIruro::LayoutMagnifierRight() {
    ui.Picture2->move(TwipsToPixels(kMagnifierRightLeft), TwipsToPixels(kMagnifierRightTop));
    SetHeight(kMainWindowHeight);
    SetWidth(kMagnifierRightWidth);
}

void frmDIruro::LayoutMagnifierBelow() {
    ui.Picture2->move(TwipsToPixels(kMagnifierBelowLeft), TwipsToPixels(kMagnifierBelowTop));
    SetHeight(kMagnifierBelowHeight);
    SetWidth(kMainWindowWidth);
}
