#include "tray/trayIcon.h"

#include "core/ColorModel.h"
#include "main_window/Forms.h"
#include "main_window/InputCodes.h"
#include "main_window/PlatformServices.h"
#include "core/Language.h"
#include "core/PalettePictures.h"
#include "core/SavedColors.h"
#include "core/SettingsStore.h"
#include "tray/NotifyIcon.h"
#include "main_window/Twips.h"
#include "main_window/frmDIruro.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <exception>

namespace {

// Runs one statement; one that fails is skipped and the caller goes on.
template <class Statement> void SkipOnFailure(Statement&& statement) {
    try {
        statement();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

// The items whose captions have a Russian text, in the order they are set.
struct Caption {
    QAction* trayIcon::*item;
    UiText text;
};
constexpr Caption kCaptions[] = {
    {&trayIcon::Item2, UiText::TrayShow},
    {&trayIcon::mOntop, UiText::TrayOnTop},
    {&trayIcon::mWeb, UiText::TrayWebSite},
    {&trayIcon::mAbout, UiText::TrayAbout},
    {&trayIcon::Item, UiText::TrayExit},
    {&trayIcon::mBase, UiText::PaletteBase},
    {&trayIcon::mAdpal, UiText::PaletteAdditional},
    {&trayIcon::mWebpal, UiText::PaletteWebSafe},
    {&trayIcon::mWin, UiText::PaletteWindows},
    {&trayIcon::mNamedColors, UiText::PaletteNamedColors},
    {&trayIcon::mPickFromScreen, UiText::PickFromScreen},
    {&trayIcon::mSaveColor, UiText::SwatchSaveCurrent},
    {&trayIcon::mOpenSaved, UiText::SwatchSavedColors},
    {&trayIcon::mTShow, UiText::SwatchTestColorForm},
    {&trayIcon::mContrast, UiText::MenuContrast},
    {&trayIcon::mTrContrast, UiText::MenuContrast},
    {&trayIcon::mPasteColor, UiText::PasteColor},
};

QMenu* NewMenu(const char* name, QWidget* owner) {
    auto* menu = new QMenu(QString::fromLatin1(name), owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Designed with the English caption.
QAction* AddItem(QMenu* menu, const char* name, UiText caption) {
    QAction* item = menu->addAction(Text(caption, true));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

} // namespace

trayIcon::trayIcon() : Form(QString::fromLatin1(kFormName), Qt::Tool | Qt::FramelessWindowHint) {
    // Never shown; if it ever were, it would be far outside every screen.
    setGeometry(TwipsRect(-245745, -690, 2115, 1050));
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateTrayMenu();
    CreatePaletteMenu();
    CreateSwatchMenu();
    CreateTimers();
}

trayIcon::~trayIcon() = default;

void trayIcon::CreateTrayMenu() {
    TrIcMnu = NewMenu("mnu", this);
    TrIcMnu->setObjectName(QStringLiteral("TrIcMnu"));
    Item2 = AddItem(TrIcMnu, "Item2", UiText::TrayShow);
    dsf = AddSeparator(TrIcMnu, "dsf");
    mOntop = AddItem(TrIcMnu, "mOntop", UiText::TrayOnTop);
    mOntop->setCheckable(true);
    mTrContrast = AddItem(TrIcMnu, "mTrContrast", UiText::MenuContrast);
    gfda = AddSeparator(TrIcMnu, "gfda");
    mWeb = AddItem(TrIcMnu, "mWeb", UiText::TrayWebSite);
    mAbout = AddItem(TrIcMnu, "mAbout", UiText::TrayAbout);
    fsd = AddSeparator(TrIcMnu, "fsd");
    Item = AddItem(TrIcMnu, "Item", UiText::TrayExit);
    connect(Item2, &QAction::triggered, this, &trayIcon::Item2_Click);
    connect(mOntop, &QAction::triggered, this, &trayIcon::mOntop_Click);
    connect(mTrContrast, &QAction::triggered, this, &trayIcon::mContrast_Click);
    connect(mWeb, &QAction::triggered, this, &trayIcon::mWeb_Click);
    connect(mAbout, &QAction::triggered, this, &trayIcon::mAbout_Click);
    connect(Item, &QAction::triggered, this, &trayIcon::Item_Click);
}

void trayIcon::CreatePaletteMenu() {
    mPalette = NewMenu("mPalette", this);
    // Listed as Base, Additional, WebSafe: pictures 101, 103, 102.
    mBase = AddItem(mPalette, "mBase", UiText::PaletteBase);
    mAdpal = AddItem(mPalette, "mAdpal", UiText::PaletteAdditional);
    mWebpal = AddItem(mPalette, "mWebpal", UiText::PaletteWebSafe);
    mWin = AddItem(mPalette, "mWin", UiText::PaletteWindows);
    mNamedColors = AddItem(mPalette, "mNamedColors", UiText::PaletteNamedColors);
    mPickSep = AddSeparator(mPalette, "mPickSep");
    mPickFromScreen = AddItem(mPalette, "mPickFromScreen", UiText::PickFromScreen);
    connect(mBase, &QAction::triggered, this, [this] { ChoosePalette(kBasePalette); });
    connect(mAdpal, &QAction::triggered, this, [this] { ChoosePalette(kAdditionalPalette); });
    connect(mWebpal, &QAction::triggered, this, [this] { ChoosePalette(kWebSafePalette); });
    connect(mWin, &QAction::triggered, this, &trayIcon::mWin_Click);
    connect(mNamedColors, &QAction::triggered, this, &trayIcon::mNamedColors_Click);
    connect(mPickFromScreen, &QAction::triggered, this, &trayIcon::mPickFromScreen_Click);
}

void trayIcon::CreateSwatchMenu() {
    mTestForm = NewMenu("mTestForm", this);
    mSaveColor = AddItem(mTestForm, "mSaveColor", UiText::SwatchSaveCurrent);
    mOpenSaved = AddItem(mTestForm, "mOpenSaved", UiText::SwatchSavedColors);
    mTShow = AddItem(mTestForm, "mTShow", UiText::SwatchTestColorForm);
    mContrast = AddItem(mTestForm, "mContrast", UiText::MenuContrast);
    mPasteColor = AddItem(mTestForm, "mPasteColor", UiText::PasteColor);
    // The menu's own Click: each time it is about to show.
    connect(mTestForm, &QMenu::aboutToShow, this, &trayIcon::mTestForm_Click);
    connect(mSaveColor, &QAction::triggered, this, &trayIcon::mSaveColor_Click);
    connect(mOpenSaved, &QAction::triggered, this, &trayIcon::mOpenSaved_Click);
    connect(mTShow, &QAction::triggered, this, &trayIcon::mTShow_Click);
    connect(mContrast, &QAction::triggered, this, &trayIcon::mContrast_Click);
    connect(mPasteColor, &QAction::triggered, this, &trayIcon::mPasteColor_Click);
}

void trayIcon::CreateTimers() {
    trictimer = new QTimer(this);
    trictimer->setInterval(kWatchdogInterval);
    connect(trictimer, &QTimer::timeout, this, &trayIcon::trictimer_Timer);
    m_taskbarWait = new QTimer(this);
    m_taskbarWait->setInterval(kTaskbarWaitInterval);
    connect(m_taskbarWait, &QTimer::timeout, this, &trayIcon::TaskbarWait_Timer);
}

// --- Load and unload ---------------------------------------------------------------------

void trayIcon::Form_Load() {
    SkipOnFailure([&] {
        if (ReadOnTop()) {
            mOntop->setChecked(true);
        }
    });
    SkipOnFailure([&] { LocalizeTrayMenus(UseEnglish); });
}

void trayIcon::LocalizeTrayMenus(bool english) {
    if (english) {
        return;
    }
    for (const Caption& caption : kCaptions) {
        (this->*caption.item)->setText(Text(caption.text, false));
    }
}

void trayIcon::Form_Unload() {
    // The unload iDel asks for finds this form unloading already.
    iDel();
}

// --- The icon -------------------------------------------------------------------------------

void trayIcon::iAdd(const QString& tips, const QIcon& icon) {
    TrayIconData.cbSize = kNotifyIconDataSize;
    TrayIconData.hWnd = winId();
    TrayIconData.hIcon = icon;
    TrayIconData.szTip = TipField(tips);
    TrayIconData.uID = kTrayIconId;
    TrayIconData.uFlags = kNifMessage | kNifIcon | kNifTip;
    TrayIconData.uCallbackMessage = kTrayCallbackMessage;
    if (NotifyIcon* tray = Services().notifyIcon.get()) {
        tray->Add(TrayIconData);
    }
    itips = tips;
    iicon = icon;
    if (!trictimer->isActive()) {
        trictimer->start();
    }
}

void trayIcon::iDel() {
    if (NotifyIcon* tray = Services().notifyIcon.get()) {
        tray->Delete(TrayIconData);
    }
    trictimer->stop();
    m_taskbarWait->stop();
    Forms::Unload(this);
}

bool trayIcon::event(QEvent* event) {
    if (event->type() == NotifyIconEvent::EventType()) {
        const auto* callback = static_cast<NotifyIconEvent*>(event);
        // One still on its way when the form was unloaded would bring back
        // a main window that has gone.
        if (callback->CallbackMessage() == kTrayCallbackMessage && !IsUnloading()) {
            Form_MouseMove(0, 0, PixelsToTwips(callback->MouseMessage()), 0);
        }
        return true;
    }
    return Form::event(event);
}

void trayIcon::Form_MouseMove(int, int, double X, double) {
    LastMouseMessage = int(RoundHalfEven(X / kTwipsPerPixel));
    // The menu and the commands keep events flowing, so further callbacks
    // arrive while one runs; they are dropped, not queued.
    if (CallbackBusy) {
        return;
    }
    CallbackBusy = true;
    struct Clear {
        bool& busy;
        ~Clear() { busy = false; }
    } clear{CallbackBusy};
    if (LastMouseMessage == kWmLButtonUp) {
        Item2_Click();
    } else if (LastMouseMessage == kWmRButtonUp) {
        // A Qt pop-up grabs the input itself and closes on a click elsewhere,
        // so the form need not come to the foreground first.
        TrIcMnu->exec(QCursor::pos());
    }
}

// --- Watchdog -----------------------------------------------------------------------------

bool trayIcon::TaskbarPresent() const {
    const NotifyIcon* tray = Services().notifyIcon.get();
    return tray != nullptr && tray->IsTrayAvailable();
}

void trayIcon::trictimer_Timer() {
    if (TaskbarPresent() || m_taskbarWait->isActive()) {
        return;
    }
    // Looks again every 100 ms until the taskbar is back, with the program
    // answering meanwhile.
    m_taskbarWait->start();
}

void trayIcon::TaskbarWait_Timer() {
    if (!TaskbarPresent()) {
        return;
    }
    m_taskbarWait->stop();
    iAdd(itips, iicon);
}

bool trayIcon::IsWaitingForTaskbar() const {
    return m_taskbarWait->isActive();
}

// --- Commands of the icon's menu ------------------------------------------------------------

void trayIcon::Item2_Click() {
    frmDIruro& main = Forms::Get<frmDIruro>();
    // The state first: a window mapped while still marked minimised comes up
    // iconified, and the window manager's word of that would send it straight
    // back to the tray.
    main.setWindowState(main.windowState() &
                        ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    main.setVisible(true);
    main.raise();
    main.activateWindow();
    iDel();
}

void trayIcon::mOntop_Click() {
    // The action has turned its mark over already; it does not read the setting.
    const bool on = mOntop->isChecked();
    StoreSetting(SettingKey::OnTop, on ? QStringLiteral("-1") : QStringLiteral("0"));
    Forms::Get<frmDIruro>().SetOnTop(on);
}

void trayIcon::mWeb_Click() {
    Forms::Get<frmDIruro>().Form_KeyUp(kKeyF1, 0);
}

void trayIcon::mAbout_Click() {
    Forms::Get<frmDIruro>().ShowAbout();
}

void trayIcon::Item_Click() {
    // The last loaded first, the main window last. A window whose unload
    // fails must not keep the program from ending.
    for (int i = Forms::Count() - 1; i >= 0; --i) {
        SkipOnFailure([&] { Forms::Unload(Forms::Item(i)); });
    }
    Forms::Unload(this);
}

// --- Commands of the pop-up menus -----------------------------------------------------------

void trayIcon::ChoosePalette(int number) {
    ShowPalettePicture(number);
    StoreSetting(SettingKey::palette, QString::number(number));
    Forms::Unload(this);
}

void trayIcon::mWin_Click() {
    Forms::Get<frmDIruro>().mShowColor();
    Forms::Unload(this);
}

void trayIcon::ShowOrHide(const char* formName, void (trayIcon::*request)()) {
    if (Form* form = Forms::Find(QString::fromLatin1(formName))) {
        Forms::Unload(form);
    } else {
        emit(this->*request)();
    }
}

void trayIcon::mNamedColors_Click() {
    ShowOrHide("frmColorName", &trayIcon::namedColorsRequested);
}

void trayIcon::mPickFromScreen_Click() {
    Forms::Get<frmDIruro>().PickFromScreen();
}

void trayIcon::mTestForm_Click() {
    // Follows the file as it is at each opening.
    mOpenSaved->setEnabled(FileExists(SavedColorsFile()));
}

void trayIcon::mSaveColor_Click() {
    emit saveColorRequested();
}

void trayIcon::mOpenSaved_Click() {
    ShowOrHide("sColor", &trayIcon::savedColorsRequested);
}

void trayIcon::mTShow_Click() {
    ShowOrHide("frmTest", &trayIcon::testWindowRequested);
}

void trayIcon::mContrast_Click() {
    emit contrastWindowRequested();
}

void trayIcon::mPasteColor_Click() {
    Forms::Get<frmDIruro>().PasteColor();
}

// --- Opening the pop-up menus ---------------------------------------------------------------

void PopUpPaletteMenu(const QPoint& globalPos) {
    // The menu outlives a command that unloads its form: the form goes only
    // once control is back in the event loop.
    Forms::Get<trayIcon>().mPalette->exec(globalPos);
}

void PopUpSwatchMenu(const QPoint& globalPos) {
    Forms::Get<trayIcon>().mTestForm->exec(globalPos);
}

void ShowPalettePicture(int number) {
    Forms::Get<frmDIruro>().ShowPalettePicture(QPixmap::fromImage(PalettePicture(number)));
}
