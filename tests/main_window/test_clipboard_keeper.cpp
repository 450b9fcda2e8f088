/*
 * Checks ClipboardManagerRuns against ownership of the X selection CLIPBOARD_MANAGER: false with
 * no owner, true once a window owns it, false again once ownership is dropped. It uses the Qt
 * application's own xcb connection, so it skips itself on platforms that are not X11.
 */
#include "main_window/ClipboardKeeper.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Whether a clipboard manager takes over on exit decides whether the program
// leaves a keeper behind; a manager is whoever owns CLIPBOARD_MANAGER.
class TestClipboardKeeper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void managerIsTheSelectionsOwner();

private:
    xcb_connection_t* m_connection = nullptr;
};

void TestClipboardKeeper::initTestCase() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The X11 native interface is null when Qt does not run on the xcb platform, for example on
    // Wayland.
    if (x11 == nullptr) {
        QSKIP("needs an X server");
    }
    m_connection = x11->connection();
}

void TestClipboardKeeper::managerIsTheSelectionsOwner() {
    const char* name = "CLIPBOARD_MANAGER";
    // only_if_exists is 0, so the atom is created if the server lacks it; xcb allocates the reply
    // with malloc, hence std::free below.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr);
    QVERIFY(atom != nullptr);
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    // The case assumes that no clipboard manager owns the selection when it starts.
    QVERIFY(!ClipboardManagerRuns());

    QWindow manager;
    // winId makes the window native, so the selection gets a real owner without the window being
    // shown.
    xcb_set_selection_owner(m_connection, xcb_window_t(manager.winId()), selection,
                            XCB_CURRENT_TIME);
    QVERIFY(ClipboardManagerRuns());

    xcb_set_selection_owner(m_connection, XCB_WINDOW_NONE, selection, XCB_CURRENT_TIME);
    QVERIFY(!ClipboardManagerRuns());
}

QTEST_MAIN(TestClipboardKeeper)
#include "test_clipboard_keeper.moc"
