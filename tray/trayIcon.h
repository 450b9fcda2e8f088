#pragma once

#include "main_window/Form.h"
#include "tray/NotifyIcon.h"

#include <QIcon>
#include <QString>

class QAction;
class QPoint;
class QMenu;
class QTimer;

// Callback message of the notification icon, and its identifier.
inline constexpr quint32 kTrayCallbackMessage = 512;
inline constexpr quint32 kTrayIconId = 1;
// Interval of the taskbar watchdog, and of the wait while the taskbar is gone.
inline constexpr int kWatchdogInterval = 1000;
inline constexpr int kTaskbarWaitInterval = 100;

// The hidden form behind the notification icon. It is never shown: it owns the
// icon, the icon's menu with the watchdog that puts the icon back after the
// taskbar returns, and the main window's two pop-up menus.
class trayIcon : public Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "trayIcon";

    trayIcon();
    ~trayIcon() override;

    // The icon's menu: Show, On Top, Web Site, About..., Exit.
    QMenu* TrIcMnu = nullptr;
    QAction* Item2 = nullptr;
    QAction* dsf = nullptr;
    QAction* mOntop = nullptr;
    QAction* mTrContrast = nullptr;
    QAction* gfda = nullptr;
    QAction* mWeb = nullptr;
    QAction* mAbout = nullptr;
    QAction* fsd = nullptr;
    QAction* Item = nullptr;
    // The palette menu of the main window's palette picture.
    QMenu* mPalette = nullptr;
    QAction* mBase = nullptr;
    QAction* mAdpal = nullptr;
    QAction* mWebpal = nullptr;
    QAction* mWin = nullptr;
    QAction* mNamedColors = nullptr;
    QAction* mPickSep = nullptr;
    // The frozen-screen picker, which works on every session.
    QAction* mPickFromScreen = nullptr;
    // The swatch menu of the main window's swatch.
    QMenu* mTestForm = nullptr;
    QAction* mSaveColor = nullptr;
    QAction* mPasteColor = nullptr;
    QAction* mOpenSaved = nullptr;
    QAction* mTShow = nullptr;
    QAction* mContrast = nullptr;

    // The taskbar watchdog; runs exactly while the icon is meant to be shown.
    QTimer* trictimer = nullptr;

    // The icon's record as last handed to the notification area; all zero
    // until iAdd runs on this instance.
    NotifyIconData TrayIconData;
    // Tip and icon of the last iAdd, for the watchdog to add the icon again.
    QString itips;
    QIcon iicon;
    // Set while a callback runs; a callback arriving meanwhile is dropped.
    bool CallbackBusy = false;
    int LastMouseMessage = 0;

    /// Shows the notification icon with this tip and picture and starts the
    /// watchdog.
    void iAdd(const QString& tips, const QIcon& icon);
    /// Removes the icon, stops the watchdog and unloads the form.
    void iDel();
    /// The icon's callback, as a mouse move whose X (twips) carries the
    /// mouse message in pixels.
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void trictimer_Timer();
    /// On a Russian system (english false), the Russian captions of the menus.
    void LocalizeTrayMenus(bool english);
    /// True while the watchdog waits for a missing taskbar to come back.
    bool IsWaitingForTaskbar() const;

signals:
    /// Save Current: the current colour added to the saved colours.
    void saveColorRequested();
    /// The collection windows, to be loaded and shown. The menu has already
    /// closed a window of the three that was open instead of asking.
    void namedColorsRequested(); // frmColorName
    void savedColorsRequested(); // sColor
    void testWindowRequested();  // frmTest
    /// The contrast window, opened or brought to the front.
    void contrastWindowRequested(); // frmContrast

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool event(QEvent* event) override;

private:
    void CreateTrayMenu();
    void CreatePaletteMenu();
    void CreateSwatchMenu();
    void CreateTimers();

    bool TaskbarPresent() const;
    void TaskbarWait_Timer();

    void Item2_Click();
    void mOntop_Click();
    void mWeb_Click();
    void mAbout_Click();
    void Item_Click();
    void ChoosePalette(int number);
    void mWin_Click();
    void mNamedColors_Click();
    void mPickFromScreen_Click();
    void mTestForm_Click();
    void mSaveColor_Click();
    void mOpenSaved_Click();
    void mTShow_Click();
    void mContrast_Click();
    void mPasteColor_Click();
    // Unloads the window when it is loaded, else asks for it.
    void ShowOrHide(const char* formName, void (trayIcon::*request)());

    QTimer* m_taskbarWait = nullptr;
};

/// For the main window: shows trayIcon's palette menu (mPalette) or swatch
/// menu (mTestForm) as a pop-up at a global position, loading trayIcon first
/// when it is not loaded. Returns when the menu has closed and the chosen
/// command has run.
void PopUpPaletteMenu(const QPoint& globalPos);
void PopUpSwatchMenu(const QPoint& globalPos);

/// Makes palette picture `number` (101, 102 or 103) the picture of the main
/// window's palette box, PicClr(0), drawn unscaled from its top-left corner.
void ShowPalettePicture(int number);
