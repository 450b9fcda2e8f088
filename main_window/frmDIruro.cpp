#include "main_window/frmDIruro.h"

#include "main_window/AboutBox.h"
#include "core/CodeFormats.h"
#include "main_window/ColorLabel.h"
#include "core/EyedropperCursor.h"
#include "main_window/FrameBox.h"
#include "main_window/Forms.h"
#include "main_window/InstalledFonts.h"
#include "main_window/InputCodes.h"
#include "core/Language.h"
#include "main_window/LuminanceBarRefresh.h"
#include "main_window/MainWindowHooks.h"
#include "core/PalettePictures.h"
#include "main_window/PictureBox.h"
#include "main_window/PlatformChoice.h"
#include "core/Program.h"
#include "resources/ProgramIcon.h"
#include "main_window/ScreenAccessNotice.h"
#include "main_window/ScreenPick.h"
#include "main_window/ScreenReader.h"
#include "core/SettingsStore.h"
#include "main_window/ShapeBox.h"
#include "main_window/Twips.h"
#include "main_window/TypedValue.h"
#include "main_window/UrlOpener.h"
#include "main_window/WindowOrder.h"
#include "flat_combo/mFlatCombo.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace {

constexpr COLORREF kRedText = 0x000000FF;
constexpr COLORREF kGreenText = 0x0000C000;
constexpr COLORREF kBlueText = 0x00FF0000;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kShapeGrey = 0x00808080;

// The magnifier's places in the two grown layouts, twips.
constexpr double kMagnifierRightLeft = 3540;
constexpr double kMagnifierRightTop = 1080;
constexpr double kMagnifierBelowLeft = 840;
constexpr double kMagnifierBelowTop = 3960;
// Screen distances the layout choice keeps clear, twips.
constexpr float kMagnifierLeftMargin = 2000;

// Each sample copies this square of screen pixels round the cursor, the
// cursor's pixel at (kSampleOffset, kSampleOffset) of it, and stretches the
// top-left kStretchSource square of that copy to kStretchTarget pixels.
constexpr int kSampleSize = 20;
constexpr int kSampleOffset = 9;
constexpr int kStretchSource = 30;
constexpr int kStretchTarget = 200;

QFont DialogFont() {
    return FontWithFallbacks({QStringLiteral("Microsoft Sans Serif"),
                              QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                              QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                              QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")},
                             QFont::SansSerif, 8.25);
}

QFont CodeFont() {
    return FontWithFallbacks({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                              QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS"),
                              QStringLiteral("DejaVu Sans Mono")},
                             QFont::TypeWriter, 9);
}

QFont ConfirmationFont() {
    QFont font = FontWithFallbacks({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("DejaVu Sans")},
                                   QFont::SansSerif, 9.75);
    font.setBold(true);
    return font;
}

void SetTextColor(QWidget* control, COLORREF color) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Text, ToQColor(color));
    pal.setColor(QPalette::WindowText, ToQColor(color));
    control->setPalette(pal);
}

// A value box: no border, white, the text at the given side.
QLineEdit* NewValueBox(QWidget* container, double left, double top, const QString& text,
                       COLORREF textColor, bool locked) {
    auto* box = new QLineEdit(text, container);
    PlaceTwips(box, left, top, 375, 195);
    box->setFrame(false);
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(locked);
    SetTextColor(box, textColor);
    return box;
}

// A channel letter: auto-sized to its caption, transparent.
QLabel* NewLetter(QWidget* container, double left, double top, double width, const QString& letter,
                  COLORREF color, const QString& tooltip) {
    auto* label = new QLabel(letter, container);
    PlaceTwips(label, left, top, width, 195);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setToolTip(tooltip);
    SetTextColor(label, color);
    return label;
}

struct ValueRow {
    int index;       // in the box arrays
    int letterIndex; // in Label1, for the boxes of the HEX frame
    double left;
    double top;
    const char* designHex;
    const char* designDec;
    COLORREF color;
    const char* letter;
    const char* tooltip;
    double letterWidth;
};

// Hue, saturation and luminance on the left, red, green and blue on the right.
constexpr ValueRow kValueRows[] = {
    {3, 9, 240, 240, "A0", "160", kBlack, "H", "Shade", 120},
    {4, 10, 240, 480, "00", "0", kBlack, "S", "Contrast", 105},
    {5, 11, 240, 720, "F0", "240", kBlack, "L", "Brightness", 90},
    {0, 6, 840, 240, "FF", "255", kRedText, "R", "Red", 120},
    {1, 7, 840, 480, "FF", "255", kGreenText, "G", "Green", 120},
    {2, 8, 840, 720, "FF", "255", kBlueText, "B", "Blue", 105},
};

// The letters of the DEC frame are Label1(0)-(5), those of the HEX frame (6)-(11).
constexpr int kDecLetterOffset = -6;

void SetBoxText(QLineEdit* box, const QString& text) {
    // Rewriting an unchanged text would only move the caret.
    if (box->text() != text) {
        box->setText(text);
    }
}

// Runs one step; a step that fails is skipped and the caller goes on.
template <class Step> void SkipOnFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    } catch (...) {
    }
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
    CreateControls();
    SetTabOrder();
    WatchChildren();
    m_frozenPickerOnPress = IsWaylandSession(CurrentSessionFacts(0, nullptr));
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &frmDIruro::NoteFocusWindow);
}

frmDIruro::~frmDIruro() {
    ShowEyedropperEverywhere(false);
    // The children outlive this part of the object; their last events must
    // not reach a half-destroyed filter.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->removeEventFilter(this);
    }
}

void frmDIruro::CreateControls() {
    // Later siblings lie above earlier ones: Label5 beneath the swatch,
    // Picture4 beneath Picture3, the luminance markers above the outline.
    Text1 = new QLineEdit(this);
    PlaceTwips(Text1, 6060, 1620, 615, 285);
    CreateHexFrame();
    CreateDecFrame();
    CreateCodeControls();
    CreateSliderFrame();
    CreateLuminanceBar();
    CreateSwatchFrame();
    CreatePaletteFrame();
    CreateMagnifier();
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmDIruro::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, &frmDIruro::Timer2_Timer);
    // First in the Tab order, so it holds the focus when the window opens.
    Text1->setFocus();
}

void frmDIruro::CreateHexFrame() {
    Frame1 = new FrameBox(QStringLiteral("HEX"), this);
    PlaceTwips(Frame1, 120, 0, 1335, 1035);
    for (const ValueRow& row : kValueRows) {
        hTex[row.index] = NewValueBox(Frame1, row.left, row.top, QString::fromLatin1(row.designHex),
                                      row.color, true);
        Label1[row.letterIndex] =
            NewLetter(Frame1, row.left - 120, row.top, row.letterWidth,
                      QString::fromLatin1(row.letter), row.color, QString::fromLatin1(row.tooltip));
    }
}

void frmDIruro::CreateDecFrame() {
    Frame2 = new FrameBox(QStringLiteral("DEC"), this);
    PlaceTwips(Frame2, 1560, 0, 1335, 1035);
    for (const ValueRow& row : kValueRows) {
        dTex[row.index] = NewValueBox(Frame2, row.left, row.top, QString::fromLatin1(row.designDec),
                                      row.color, false);
        Label1[row.letterIndex + kDecLetterOffset] =
            NewLetter(Frame2, row.left - 120, row.top, row.letterWidth,
                      QString::fromLatin1(row.letter), row.color, QString::fromLatin1(row.tooltip));
    }
}

void frmDIruro::CreateCodeControls() {
    Combo1 = new QComboBox(this);
    PlaceTwips(Combo1, 110, 1080, 1380, 315);
    for (const char* name : kCodeFormatNames) {
        Combo1->addItem(QString::fromLatin1(name));
    }
    // The whole list at once, without a scroll bar.
    Combo1->setMaxVisibleItems(Combo1->count());
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmDIruro::Combo1_Click);

    dTex[7] = new QLineEdit(this);
    PlaceTwips(dTex[7], 1560, 1110, 1300, 250);
    dTex[7]->setFrame(false);
    dTex[7]->setAlignment(Qt::AlignHCenter);
    dTex[7]->setReadOnly(true);
    dTex[7]->setFont(CodeFont());
}

void frmDIruro::CreateSliderFrame() {
    Frame3 = new FrameBox(QString(), this);
    PlaceTwips(Frame3, 120, 1380, 2775, 1155);
    const COLORREF designColors[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    const double tops[3] = {180, 480, 780};
    for (int i = 0; i < 3; ++i) {
        dvigHLabel[i] = new ColorLabel(designColors[i], Frame3);
        PlaceTwips(dvigHLabel[i], 120, tops[i], 2550, 255);
    }
    for (int i = 0; i < 3; ++i) {
        dvizhH[i] = new ColorLabel(kWhite, Frame3);
        PlaceTwips(dvizhH[i], 2650, tops[i], 20, 255);
    }
}

void frmDIruro::CreateLuminanceBar() {
    // The bar itself is drawn on the window; these lie over it.
    Shape1 = new ShapeBox(ToQColor(kShapeGrey), this);
    PlaceTwips(Shape1, 3000, 90, 495, 2430);
    Label2 = new QWidget(this);
    PlaceTwips(Label2, kLuminanceBarLeft, kLuminanceBarTop, 255, kLuminanceBarHeight);
    Label4[0] = new ColorLabel(kBlack, this);
    PlaceTwips(Label4[0], 3000, 1440, 120, 15);
    Label4[1] = new ColorLabel(kBlack, this);
    PlaceTwips(Label4[1], 3390, 1440, 105, 15);
}

void frmDIruro::CreateSwatchFrame() {
    Frame5 = new FrameBox(QString(), this);
    PlaceTwips(Frame5, 120, 2520, 1695, 1410);
    // Beneath the swatch, showing as its black edge.
    Label5 = new ColorLabel(kBlack, Frame5);
    PlaceTwips(Label5, 120, 200, 1455, 1110);
    PicClr[1] = new PictureBox(Qt::white, PictureBox::Border::None, Frame5);
    PlaceTwips(PicClr[1], 165, 240, 1360, 1020);
    PicClr[1]->setToolTip(Text(UiText::SwatchTooltip, true));

    Label3 = new QLabel(QStringLiteral("&H009EC837&"), PicClr[1]);
    PlaceTwips(Label3, 0, 360, 1395, 315);
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setFont(ConfirmationFont());
    Label3->setAutoFillBackground(true);
    QPalette pal = Label3->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    Label3->setPalette(pal);
    Label3->hide();
}

void frmDIruro::CreatePaletteFrame() {
    Frame4 = new FrameBox(QString(), this);
    PlaceTwips(Frame4, 1920, 2520, 1605, 1410);
    PicClr[0] = new PictureBox(palette().color(QPalette::Button), PictureBox::Border::None, Frame4);
    PlaceTwips(PicClr[0], 120, 200, 1350, 1110);
    PicClr[0]->setToolTip(Text(UiText::PaletteTooltip, true));
}

void frmDIruro::CreateMagnifier() {
    const QColor face = palette().color(QPalette::Button);
    Picture2 = new PictureBox(face, PictureBox::Border::None, this);
    PlaceTwips(Picture2, 3540, 1080, 2000, 2000);
    Picture1 = new PictureBox(face, PictureBox::Border::None, Picture2);
    PlaceTwips(Picture1, 0, 0, 300, 300);
    Picture4 =
        new PictureBox(palette().color(QPalette::Base), PictureBox::Border::Sunken3D, Picture2);
    PlaceTwips(Picture4, 875, 875, 160, 160);
    // The active-border colour of the system until the first refresh.
    Picture3 = new PictureBox(QColor(180, 180, 180), PictureBox::Border::Sunken3D, Picture2);
    PlaceTwips(Picture3, 900, 900, 100, 100);
}

void frmDIruro::SetTabOrder() {
    const QList<QWidget*> order = {Text1,   hTex[3],   hTex[4],   hTex[5],  hTex[0],  hTex[1],
                                   hTex[2], dTex[3],   dTex[4],   dTex[5],  dTex[0],  dTex[1],
                                   dTex[2], PicClr[0], PicClr[1], Picture2, Picture3, Picture4,
                                   Combo1,  dTex[7],   Picture1};
    for (int i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void frmDIruro::WatchChildren() {
    // Every key release of every control reaches the window first, and the
    // mouse handlers of the controls are the window's.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

// --- Load, activation, resize, unload ---------------------------------------------------

void frmDIruro::Form_Load() {
    UseEnglish = GetSystemDefaultLangID() != 1049;
    ExtendSystemMenu();
    AttachFlatCombo(Combo1, kOleButtonFace, kOleButtonShadow, kOleButtonHighlight);

    const ScreenTwips screen = ScreenSize();
    Move(ReadGeometry(SettingKey::tintelleft, screen), ReadGeometry(SettingKey::tinteltop, screen),
         kMainWindowWidth, kMainWindowHeight);
    Combo1->setCurrentIndex(ReadFormat());
    // Keep the window on the screen.
    if (Left() > screen.width - Width()) {
        Move(screen.width - Width(), Top());
    }
    if (Top() > screen.height - Height()) {
        Move(Left(), screen.height - Height());
    }
    // Shown only while the eyedropper runs.
    PicClr[0]->SetMouseIcon(QCursor(EyedropperCursor::bitmap(), EyedropperCursor::mask(),
                                    EyedropperCursor::hotSpot().x(),
                                    EyedropperCursor::hotSpot().y()));
    CurrentColor = ReadColor();
    PicClr[0]->SetPicture(QPixmap::fromImage(PalettePicture(ReadPalette())));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    ScreenDc = ScreenReader::Create();
    if (!UseEnglish) {
        PicClr[1]->setToolTip(Text(UiText::SwatchTooltip));
        PicClr[0]->setToolTip(Text(UiText::PaletteTooltip));
    }
}

void frmDIruro::Form_Activate() {
    doIt();
}

void frmDIruro::Form_Resize() {
    // A hidden window changes its state too (the tray's Show restores it
    // before showing it); only a shown one goes to the tray.
    if (!isMinimized() || !isVisible()) {
        return;
    }
    const auto& addTrayIcon = MainWindowHooks::Current().AddTrayIcon;
    // Without a notification area the icon would not show and the window
    // could not be brought back; it stays minimised in the taskbar then.
    if (addTrayIcon && addTrayIcon(QString::fromLatin1(kProgramTitle), windowIcon())) {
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
}

void frmDIruro::Form_Unload() {
    // Unloading ends a pick the release would have ended, the window back in
    // its place before it is stored.
    if (IsEyedropperRunning()) {
        SkipOnFailure([&] { CloseMagnifier(); });
    }
    SkipOnFailure([&] { EndEyedropper(); });
    SkipOnFailure([&] { m_screenPick.reset(); });
    SkipOnFailure([&] { ScreenDc.reset(); });
    SkipOnFailure([&] { DetachFlatCombo(Combo1); });
    SkipOnFailure(
        [&] { StoreSetting(SettingKey::format, QString::number(Combo1->currentIndex())); });
    SkipOnFailure([&] { StoreSetting(SettingKey::r, QString::number(CurrentColor.red)); });
    SkipOnFailure([&] { StoreSetting(SettingKey::g, QString::number(CurrentColor.green)); });
    SkipOnFailure([&] { StoreSetting(SettingKey::b, QString::number(CurrentColor.blue)); });
    if (isMinimized()) {
        // Hidden in the tray: only the tray's Exit closes it, and that unloads
        // every window itself.
        return;
    }
    SkipOnFailure([&] { StoreNumber(SettingKey::tintelleft, Left()); });
    SkipOnFailure([&] { StoreNumber(SettingKey::tinteltop, Top()); });
    // From the last loaded to the first; this window's own entry does nothing.
    for (int i = Forms::Count() - 1; i >= 0; --i) {
        SkipOnFailure([&] { Forms::Unload(Forms::Item(i)); });
    }
}

// --- The refresh --------------------------------------------------------------------------

void frmDIruro::doIt() {
    m_view.Combo1ListIndex = Combo1->currentIndex();
    ::doIt(m_view, CurrentColor, CurrentHLS);
    ShowView();
    RecolourTestWindow();
}

void frmDIruro::ShowFormattedCode() {
    m_view.Combo1ListIndex = Combo1->currentIndex();
    // The code is built from the boxes as they read at this moment.
    for (int i = 0; i < 3; ++i) {
        m_view.dTex[i] = dTex[i]->text();
        m_view.hTex[i] = hTex[i]->text();
    }
    ::ShowFormattedCode(m_view, CurrentColor);
    SetBoxText(dTex[7], m_view.dTex[7]);
    RecolourTestWindow();
}

void frmDIruro::ShowView() {
    for (int i = 0; i < 6; ++i) {
        SetBoxText(dTex[i], m_view.dTex[i]);
        SetBoxText(hTex[i], m_view.hTex[i]);
    }
    SetBoxText(dTex[7], m_view.dTex[7]);
    for (int i = 0; i < 3; ++i) {
        dvigHLabel[i]->SetBackColor(m_view.dvigHLabelBackColor[i]);
        MoveLeftTwips(dvizhH[i], m_view.dvizhHLeft[i]);
    }
    PicClr[1]->SetBackColor(m_view.PicClr1BackColor);
    Picture3->SetBackColor(m_view.Picture3BackColor);
    m_barHueText = m_view.dTex[3];
    m_barSaturationText = m_view.dTex[4];
    if (m_barColors != m_view.luminanceBar) {
        m_barColors = m_view.luminanceBar;
        update(LuminanceBarRect());
    }
    for (int i = 0; i < 2; ++i) {
        MoveTopTwips(Label4[i], m_view.Label4Top[i]);
    }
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
    const LuminanceBarColors& colors = LuminanceBarFor(dTex[3]->text(), dTex[4]->text());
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
    m_view.Combo1ListIndex = Combo1->currentIndex();
    // The hue and saturation come from the boxes and stay as they are.
    m_view.dTex[3] = dTex[3]->text();
    m_view.dTex[4] = dTex[4]->text();
    LuminanceBarRefresh(m_view, Y, CurrentColor, CurrentHLS);
    ShowView();
    RecolourTestWindow();
}

void frmDIruro::dTex_KeyUp(int Index, int, int) {
    const RgbColor remembered = CurrentColor;
    if (!ReadTypedValues(Index)) {
        // Undone without a word: the refresh writes the previous values back.
        CurrentColor = remembered;
    }
    doIt();
}

bool frmDIruro::ReadTypedValues(int Index) {
    if (Index >= 0 && Index <= 2) {
        const auto red = ByteValue(dTex[0]->text());
        const auto green = ByteValue(dTex[1]->text());
        const auto blue = ByteValue(dTex[2]->text());
        if (!red || !green || !blue) {
            return false;
        }
        CurrentColor = RgbColor{*red, *green, *blue};
    } else if (Index >= 3 && Index <= 5) {
        const auto hue = ByteValue(dTex[3]->text());
        const auto saturation = ByteValue(dTex[4]->text());
        const auto luminance = ByteValue(dTex[5]->text());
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
    hTex[Index]->setSelection(0, int(hTex[Index]->text().size()));
}

void frmDIruro::PicClr_DblClick(int Index) {
    if (Index != 1) {
        return;
    }
    const QString code = dTex[7]->text();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(code);
    Label3->setText(code);
    Label3->show();
    // A second copy within the half second starts the time again.
    Timer2->start();
}

void frmDIruro::Timer2_Timer() {
    Label3->hide();
    Timer2->stop();
}

void frmDIruro::Combo1_Click() {
    ShowFormattedCode();
}

void frmDIruro::mShowColor() {
    if (const auto& showColorDialog = MainWindowHooks::Current().ShowColorDialog) {
        showColorDialog();
    }
}

// --- Eyedropper and magnifier ---------------------------------------------------------------

MagnifierLayout MagnifierLayoutFor(double left, double top, double screenHeight) {
    if (float(top) > float(screenHeight - kMagnifierBelowHeight) ||
        float(left) < kMagnifierLeftMargin) {
        return MagnifierLayout::Right;
    }
    return MagnifierLayout::Below;
}

namespace {

QSizeF GrownSize(MagnifierLayout layout) {
    return layout == MagnifierLayout::Right ? QSizeF(kMagnifierRightWidth, kMainWindowHeight)
                                            : QSizeF(kMainWindowWidth, kMagnifierBelowHeight);
}

bool GrownFits(MagnifierLayout layout, double left, double top, const QRectF& screen) {
    const QSizeF grown = GrownSize(layout);
    return left + grown.width() <= screen.right() && top + grown.height() <= screen.bottom();
}

} // namespace

MagnifierPlacement PlaceMagnifier(double left, double top, const QRectF& screen) {
    const MagnifierLayout designed =
        MagnifierLayoutFor(left - screen.left(), top - screen.top(), screen.height());
    const MagnifierLayout other =
        designed == MagnifierLayout::Right ? MagnifierLayout::Below : MagnifierLayout::Right;
    if (GrownFits(designed, left, top, screen)) {
        return {designed, left, top};
    }
    if (GrownFits(other, left, top, screen)) {
        return {other, left, top};
    }
    const QSizeF grown = GrownSize(designed);
    return {designed, std::max(screen.left(), std::min(left, screen.right() - grown.width())),
            std::max(screen.top(), std::min(top, screen.bottom() - grown.height()))};
}

void frmDIruro::PicClr_MouseDown(int Index, int Button, int, double, double) {
    // Another button during a pick: a menu opened now would take the release
    // that ends the pick.
    if (Index != 0 || IsEyedropperRunning()) {
        return;
    }
    if (Button != kButtonLeft) {
        if (const auto& popUp = MainWindowHooks::Current().PopUpPaletteMenu) {
            popUp(QCursor::pos());
        }
        return;
    }
    if (m_frozenPickerOnPress) {
        PickFromScreen();
        return;
    }
    m_colorBeforeEyedropper = CurrentColor;
    ChooseMagnifierLayout();
    PicClr[0]->SetMousePointer(PictureBox::kCustomPointer);
    ShowEyedropperEverywhere(true);
    // The first sample comes with the first tick.
    Timer1->start();
}

void frmDIruro::PicClr_MouseUp(int Index, int Button, int, double, double) {
    if (Index == 0) {
        // Only the release of the button that started the pick ends it.
        if (Button == kButtonLeft) {
            CloseMagnifier();
            EndEyedropper();
        }
    } else if (Index == 1 && Button != kButtonLeft) {
        if (const auto& popUp = MainWindowHooks::Current().PopUpSwatchMenu) {
            popUp(QCursor::pos());
        }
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
    Picture2->SetBackColor(background);
    Picture1->SetBackColor(background);
}

bool frmDIruro::IsEyedropperRunning() const {
    return Timer1->isActive();
}

bool frmDIruro::HandleEyedropperKey(const QKeyEvent& event) {
    if (!IsEyedropperRunning()) {
        return false;
    }
    QPoint step;
    switch (event.key()) {
    case Qt::Key_Escape:
        CancelEyedropper();
        return true;
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    default:
        return false;
    }
    // The next tick samples where the cursor has gone.
    QCursor::setPos(QCursor::pos() + step);
    return true;
}

void frmDIruro::CancelEyedropper() {
    // The button is still down; its release finds the pick already ended.
    CloseMagnifier();
    EndEyedropper();
    CurrentColor = m_colorBeforeEyedropper;
    doIt();
}

void frmDIruro::PickFromScreen() {
    if (m_screenPick == nullptr) {
        m_screenPick = std::make_unique<ScreenPick>();
        connect(m_screenPick.get(), &ScreenPick::picked, this, [this](RgbColor color) {
            CurrentColor = color;
            doIt();
            // The picker's windows had the keyboard.
            activateWindow();
        });
        connect(m_screenPick.get(), &ScreenPick::failed, this, &frmDIruro::ShowCaptureFailure);
    }
    m_screenPick->Start(Combo1->currentIndex());
}

void frmDIruro::ShowCaptureFailure(const QString& message) {
    // Not modal: the window stays usable while the message is read.
    auto* box = new QMessageBox(QMessageBox::Warning, Text(UiText::CaptureTitle), message,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void frmDIruro::EndEyedropper() {
    PicClr[0]->SetMousePointer(PictureBox::kDefaultPointer);
    ShowEyedropperEverywhere(false);
    Timer1->stop();
}

void frmDIruro::ShowEyedropperEverywhere(bool show) {
    // The pressed control keeps the mouse until the release wherever the
    // cursor goes, but over other windows the pointer would be theirs.
    if (show == m_eyedropperEverywhere) {
        return;
    }
    m_eyedropperEverywhere = show;
    if (show) {
        QGuiApplication::setOverrideCursor(PicClr[0]->MouseIcon());
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void frmDIruro::Timer1_Timer() {
    // A pop-up that opened during the drag takes the release with it: end the
    // pick as the release would have.
    if (IsEyedropperRunning() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        CloseMagnifier();
        EndEyedropper();
        return;
    }
    if (ScreenDc == nullptr) {
        return;
    }
    const QPoint cursor = QCursor::pos();
    const QImage square = ScreenDc->Grab(cursor.x() - kSampleOffset, cursor.y() - kSampleOffset,
                                         kSampleSize, kSampleSize);
    Picture1->BitBlt(QPoint(0, 0), square);
    Picture2->StretchBlt(QRect(0, 0, kStretchTarget, kStretchTarget), *Picture1,
                         QRect(0, 0, kStretchSource, kStretchSource));
    // Where the display refuses to be read, say so instead of picking black.
    if (!ScreenAccessNotice::Accept(square, *ScreenDc, this)) {
        return;
    }
    // An unreadable pixel, all bits set, gives red.
    CurrentColor = UnpackColorRef(std::int32_t(ScreenDc->Pixel(cursor.x(), cursor.y())));
    doIt();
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
    Picture2->move(TwipsToPixels(kMagnifierRightLeft), TwipsToPixels(kMagnifierRightTop));
    SetHeight(kMainWindowHeight);
    SetWidth(kMagnifierRightWidth);
}

void frmDIruro::LayoutMagnifierBelow() {
    Picture2->move(TwipsToPixels(kMagnifierBelowLeft), TwipsToPixels(kMagnifierBelowTop));
    SetHeight(kMagnifierBelowHeight);
    SetWidth(kMainWindowWidth);
}

// --- Keys, system menu, stay-on-top, About ----------------------------------------------

void frmDIruro::Form_KeyUp(int KeyCode, int) {
    if (KeyCode == kKeyF1) {
        UrlOpener::Current().Open(QUrl(QString::fromLatin1(kHomePageUrl)));
    } else if (KeyCode == kKeyEscape) {
        Forms::Unload(this);
    }
}

void frmDIruro::ExtendSystemMenu() {
    constexpr quint32 kByPositionDefault = kMenuByPosition | kMenuDefault;
    m_systemMenu = SystemMenu::StandardForFixedWindow(UseEnglish);
    m_systemMenu.AppendMenu(kByPositionDefault, kSysMenuAbout, Text(UiText::SystemMenuAbout));
    m_systemMenu.ModifyMenu(4, kByPositionDefault, kSysMenuHomePage,
                            Text(UiText::SystemMenuHomePage));
    m_systemMenu.ModifyMenu(5, ReadOnTop() ? kByPositionDefault | kMenuChecked : kByPositionDefault,
                            kSysMenuOnTop, Text(UiText::SystemMenuOnTop));
}

int frmDIruro::MainWindowProc(unsigned message, quint32 wParam) {
    if (message == kSysCommandMessage) {
        switch (wParam) {
        case kSysMenuAbout:
            ShowAbout();
            break;
        case kSysMenuHomePage:
            Form_KeyUp(kKeyF1, 0);
            break;
        case kSysMenuOnTop:
            SetOnTop(!ReadOnTop());
            break;
        default:
            break;
        }
    }
    return DefaultWindowProc(message, wParam);
}

int frmDIruro::DefaultWindowProc(unsigned message, quint32 wParam) {
    if (message != kSysCommandMessage) {
        return 0;
    }
    QWindow* native = windowHandle();
    switch (wParam) {
    case kSysRestore:
        showNormal();
        break;
    case kSysMove:
        if (native) {
            native->startSystemMove();
        }
        break;
    case kSysSize:
        if (native) {
            native->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        }
        break;
    case kSysMinimize:
        showMinimized();
        break;
    case kSysClose:
        close();
        break;
    default:
        break;
    }
    return 0;
}

void frmDIruro::ShowSystemMenu(const QPoint& globalPos) {
    if (m_systemMenuPopup) {
        m_systemMenuPopup->close();
    }
    m_systemMenuPopup = PopUpSystemMenu(m_systemMenu, this, globalPos, [this](quint32 id) {
        MainWindowProc(kSysCommandMessage, id);
    });
}

void frmDIruro::SetOnTop(bool on) {
    m_systemMenu.CheckMenuItem(kSysMenuOnTop, on ? kMenuChecked : 0);
    StoreSetting(SettingKey::OnTop, on ? QStringLiteral("-1") : QStringLiteral("0"));
    ApplyOnTop();
}

void frmDIruro::ApplyOnTop() {
    SkipOnFailure([&] { WindowOrder::Current().SetOnTop(this, ReadOnTop()); });
}

void frmDIruro::ShowAbout() {
    const QString text =
        QStringLiteral("%1 version %2\n%3")
            .arg(QString::fromLatin1(kProgramTitle), QString::fromLatin1(kVersionText),
                 QString::fromLatin1(kHomePageUrl));
    AboutBox::Current().Show(this, QString::fromLatin1(kProgramTitle), text, windowIcon());
}

// --- Events -----------------------------------------------------------------------------------

bool frmDIruro::event(QEvent* event) {
    // Coming back from another program changes nothing here, and a refresh
    // would lose a hue kept through black or white.
    if (event->type() == QEvent::WindowActivate && m_focusWasOtherOwnWindow) {
        Form_Activate();
    }
    return Form::event(event);
}

void frmDIruro::NoteFocusWindow(QWindow* window) {
    // This window's own turn is left out: it may come before or after its
    // activation, which asks where the focus was before. A closed window of the
    // program goes without a signal, so the last one told counts.
    if (window == nullptr || window != windowHandle()) {
        m_focusWasOtherOwnWindow = window != nullptr;
    }
}

void frmDIruro::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // The first showing counts as an activation even where no window manager
    // activates the window.
    if (!m_shownOnce) {
        m_shownOnce = true;
        Form_Activate();
    }
}

void frmDIruro::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        Form_Resize();
    }
}

void frmDIruro::paintEvent(QPaintEvent* event) {
    // A paint below other controls alone leaves the bar as it is.
    if (event->region().intersects(LuminanceBarRect())) {
        QPainter painter(this);
        DrawLuminanceBar(painter);
    }
    ApplyOnTop();
}

bool frmDIruro::IsSystemMenuKey(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Space && mods == Qt::AltModifier) ||
           (event.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

void frmDIruro::NoteKeyPress(const QKeyEvent& event) {
    if (!event.isAutoRepeat()) {
        m_keysDown.insert(KeyIdentity(event));
    }
}

int frmDIruro::KeyIdentity(const QKeyEvent& event) {
    // The key as the hardware names it where the platform tells: with a
    // modifier let go first, the release's character may differ from the press's.
    return event.nativeScanCode() != 0 ? -int(event.nativeScanCode()) : event.key();
}

void frmDIruro::keyPressEvent(QKeyEvent* event) {
    // Not noted: the Esc that cancels a pick must not close the program on its release.
    if (HandleEyedropperKey(*event)) {
        return;
    }
    NoteKeyPress(*event);
    if (IsSystemMenuKey(*event)) {
        ShowSystemMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    Form::keyPressEvent(event);
}

void frmDIruro::keyReleaseEvent(QKeyEvent* event) {
    if (!HandleKeyRelease(this, event)) {
        Form::keyReleaseEvent(event);
    }
}

bool frmDIruro::HandleKeyRelease(QObject* watched, QKeyEvent* event) {
    // An auto-repeated key releases only once, at its end.
    if (event->isAutoRepeat()) {
        return false;
    }
    // A release whose press went elsewhere is not this window's: the Esc that
    // closed a pop-up menu must not close the program.
    if (!m_keysDown.remove(KeyIdentity(*event))) {
        return false;
    }
    const int keyCode = KeyCodeOf(*event);
    const int shift = ShiftStateOf(event->modifiers());
    Form_KeyUp(keyCode, shift);
    if (IsUnloading()) {
        return true;
    }
    for (int i = 0; i < int(dTex.size()); ++i) {
        if (dTex[i] != nullptr && watched == dTex[i]) {
            dTex_KeyUp(i, keyCode, shift);
        }
    }
    return true;
}

void frmDIruro::contextMenuEvent(QContextMenuEvent* event) {
    // Only the free background and the frames' own surface show the menu.
    QWidget* target = childAt(event->pos());
    if (event->reason() == QContextMenuEvent::Mouse &&
        (target == nullptr || qobject_cast<FrameBox*>(target) != nullptr)) {
        ShowSystemMenu(event->globalPos());
        return;
    }
    event->ignore();
}

bool frmDIruro::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleEyedropperKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        NoteKeyPress(*static_cast<QKeyEvent*>(event));
        if (IsSystemMenuKey(*static_cast<QKeyEvent*>(event))) {
            ShowSystemMenu(mapToGlobal(QPoint(0, 0)));
            return true;
        }
        break;
    case QEvent::KeyRelease:
        if (HandleKeyRelease(watched, static_cast<QKeyEvent*>(event))) {
            // The control has its own handling of the release after the
            // window's, and the release goes no further up.
            if (!IsUnloading()) {
                static_cast<QObject*>(watched)->event(event);
            }
            // A release the control ignores would go on to the window.
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int button = ButtonStateOf(mouse->buttons());
        const int shift = ShiftStateOf(mouse->modifiers());
        const double X = PixelsToTwips(mouse->position().x());
        const double Y = PixelsToTwips(mouse->position().y());
        const bool press = event->type() == QEvent::MouseButtonPress;
        for (int i = 0; i < 3; ++i) {
            if (watched == dvigHLabel[i]) {
                press ? dvigHLabel_MouseDown(i, button, shift, X, Y)
                      : dvigHLabel_MouseMove(i, button, shift, X, Y);
            }
        }
        if (watched == Label2) {
            press ? Label2_MouseDown(button, shift, X, Y) : Label2_MouseMove(button, shift, X, Y);
        }
        for (int i = 0; i < 2 && press; ++i) {
            if (watched == PicClr[i]) {
                // The button that went down, not every button held.
                PicClr_MouseDown(i, ButtonStateOf(mouse->button()), shift, X, Y);
            }
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 2; ++i) {
            if (watched == PicClr[i] && mouse->button() == Qt::LeftButton) {
                PicClr_DblClick(i);
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 2; ++i) {
            if (watched == PicClr[i]) {
                PicClr_MouseUp(i, ButtonStateOf(mouse->button()), ShiftStateOf(mouse->modifiers()),
                               PixelsToTwips(mouse->position().x()),
                               PixelsToTwips(mouse->position().y()));
            }
        }
        for (int i = 0; i < 6; ++i) {
            if (watched == hTex[i] &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The box finishes its own click first, which could drop a selection.
                static_cast<QObject*>(hTex[i])->event(event);
                hTex_Click(i);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return Form::eventFilter(watched, event);
}
