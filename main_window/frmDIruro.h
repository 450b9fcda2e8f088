#pragma once

#include "main_window/Form.h"
#include "core/MainView.h"
#include "main_window/MagnifierPlacement.h"
#include "main_window/SystemMenu.h"
#include "main_window/frmDIruroUi.h"

#include <QIcon>
#include <QMenu>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>

#include <array>
#include <memory>
#include <optional>

class Eyedropper;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWindow;
class ScreenReader;

// System-menu commands of the main window.
inline constexpr quint32 kSysMenuAbout = 12;
inline constexpr quint32 kSysMenuHomePage = 13;
inline constexpr quint32 kSysMenuOnTop = 14;

// The main window: every view of the current colour and the ways to change it
// directly. The program runs as long as it is loaded.
class frmDIruro : public Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "frmDIruro";

    frmDIruro();
    ~frmDIruro() override;

    // Hue, luminance and saturation as the last refresh computed them.
    HlsColor CurrentHLS;

    /// Refreshes every view from CurrentColor.
    void doIt();
    /// The code format chosen in the format box; -1 before the load.
    int FormatIndex() const;
    /// The swatch's colour as last shown.
    COLORREF SwatchColor() const;
    /// The picture of the palette box, drawn unscaled from its top-left corner.
    void ShowPalettePicture(const QPixmap& picture);
    /// The display the eyedropper reads, open from load to unload.
    ScreenReader* ScreenDc() const;
    /// The system colour dialog: asks for it with colorDialogRequested.
    void mShowColor();
    /// Minimised and shown in the notification area: the window leaves the
    /// taskbar once its state change is through.
    void HideInTray();
    /// Writes the code text in the chosen format.
    void ShowFormattedCode();
    /// Sets the current colour from the clipboard's text in any notation the
    /// program reads (the swatch menu's "Paste Color", and Ctrl+V); a text
    /// that is no colour changes nothing and says so in the swatch.
    void PasteColor();
    void DrawLuminanceBar(QPainter& painter);
    /// The key-release handler of the window and all its controls: F1 opens
    /// the home page, Esc closes the program.
    void Form_KeyUp(int KeyCode, int Shift);

    void ExtendSystemMenu();
    /// Every system-menu command arrives here with its identifier.
    int MainWindowProc(unsigned message, quint32 wParam);
    void SetOnTop(bool on);
    void ApplyOnTop();
    void ShowAbout();
    const SystemMenu& GetSystemMenu() const { return m_systemMenu; }
    /// Shows the system menu as a pop-up at a global position.
    void ShowSystemMenu(const QPoint& globalPos);
    QMenu* SystemMenuPopup() const { return m_systemMenuPopup; }

    // Direct editing; X and Y in twips from the control's top-left corner.
    void dvigHLabel_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void dvigHLabel_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void Label2_MouseDown(int Button, int Shift, double X, double Y);
    void Label2_MouseMove(int Button, int Shift, double X, double Y);
    void dTex_KeyUp(int Index, int KeyCode, int Shift);
    void hTex_Click(int Index);
    void PicClr_DblClick(int Index);
    void Timer2_Timer();
    void Combo1_Click();

    // The eyedropper on the palette picture, and the pop-up menus of the
    // palette picture and the swatch; X and Y in twips.
    void PicClr_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void PicClr_MouseUp(int Index, int Button, int Shift, double X, double Y);
    /// One sample: the pixels round the cursor into the magnifier, the one
    /// under it into CurrentColor, and the refresh.
    void Timer1_Timer();
    /// The frozen-screen picker over every screen; a pick becomes the
    /// current colour as an eyedropper pick does.
    void PickFromScreen();
    /// Whether pressing the palette picture opens the frozen-screen picker
    /// instead of the live drag; so on a Wayland session, where no program
    /// may read the screen live.
    bool FrozenPickerOnPress() const;
    void SetFrozenPickerOnPress(bool on);
    bool IsEyedropperRunning() const;
    void ChooseMagnifierLayout();
    void LayoutCompact();
    void LayoutMagnifierRight();
    void LayoutMagnifierBelow();

    // What the last refresh computed.
    const MainView& View() const { return m_view; }

signals:
    /// The end of every refresh, full or partial, and of every format change:
    /// windows that show the current colour follow it from here.
    void currentColorShown(RgbColor color);
    /// The palette picture's menu and the swatch's, at a global position. The
    /// window goes on once the menu has closed, so they are answered directly.
    void paletteMenuRequested(const QPoint& globalPos);
    void swatchMenuRequested(const QPoint& globalPos);
    /// The system colour dialog; a confirmed colour becomes the current one.
    void colorDialogRequested();
    /// Minimised: the icon to show in the notification area. Without one the
    /// window could not be brought back, so it stays in the taskbar unless the
    /// answer shows the icon and calls HideInTray.
    void trayIconRequested(const QString& tips, const QIcon& icon);

protected:
    void Form_Load() override;
    void Form_Activate();
    void Form_Resize();
    void Form_Unload() override;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetTabOrder();
    void WatchKeys();
    // Keys and the wheel on the sliders, the luminance bar and the pictures;
    // the names a screen reader says (frmDIruroKeyboard.cpp).
    void MakeKeyboardOperable();
    bool HandleControlKey(QObject* watched, const QKeyEvent& event);
    bool HandleWheel(QObject* watched, const QWheelEvent& event);
    bool PasteKey(QObject* watched);
    int ChannelValue(int index) const;
    void SetChannel(int index, int value);
    int BarLuminance() const;
    void SetBarLuminance(int luminance);
    void ShowConfirmation(const QString& text);
    void NameControls();
    void ShowAccessibleValues();
    // Hue, saturation and luminance as typed; the other two stay as they read.
    void KeepTypedHls(const std::array<QString, 3>& texts);
    void ConnectControls();
    void ConnectEyedropper();
    // The format, the colour and (unless in the tray) the place, in one write;
    // a failure is shown in a critical-stop box.
    void StoreSettingsAtUnload();

    // Copies the view onto the controls.
    void ShowView();
    void RecolourTestWindow();
    QRect LuminanceBarRect() const;
    const LuminanceBarColors& LuminanceBarFor(const QString& hueText,
                                              const QString& saturationText);
    void ChannelSlider(int Index, int Button, double X);
    void LuminanceBar(int Button, double Y);
    bool ReadTypedValues(int Index);
    bool HandleKeyRelease(QObject* watched, QKeyEvent* event);
    void NoteKeyPress(const QKeyEvent& event);
    static int KeyIdentity(const QKeyEvent& event);
    bool IsSystemMenuKey(const QKeyEvent& event) const;
    int DefaultWindowProc(unsigned message, quint32 wParam);
    void CloseMagnifier();
    void NoteFocusWindow(QWindow* window);

    frmDIruroUi ui;
    Eyedropper* m_eyedropper = nullptr;
    MainView m_view = MainView::Designed();
    SystemMenu m_systemMenu = SystemMenu::StandardForFixedWindow(true);
    QPointer<QMenu> m_systemMenuPopup;
    // The bar as last drawn, and the texts it was drawn from.
    QString m_barHueText;
    QString m_barSaturationText;
    LuminanceBarColors m_barColors{};
    bool m_shownOnce = false;
    // Whether the program's focus went last to one of its other windows
    // rather than to another program.
    bool m_focusWasOtherOwnWindow = false;
    // Where the window was before the magnifier moved it to keep it on the screen.
    std::optional<QPointF> m_placeBeforeMagnifier;
    // The luminance the keys or the mouse last set on the bar; -1 after any
    // other change.
    int m_barLuminance = -1;
    // Keys whose press reached the window or one of its controls.
    QSet<int> m_keysDown;
};
