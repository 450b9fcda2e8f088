#include "tests/main_window/MainWindowTestSupport.h"
#include "tests/support/MainWindowControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A window of another program: its own connection to the X server.
class ForeignWindow {
public:
    ForeignWindow() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection)) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 300, 300, 50,
                          50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    ~ForeignWindow() { xcb_disconnect(m_connection); }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    bool IsViewable() const {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }
    // As a click into the other program gives it the keyboard.
    void TakeFocus() { GiveFocus(m_window); }
    // As the window manager hands the keyboard to a window that is clicked;
    // the program's own requests would carry an older time than the other
    // program's and go unheard.
    void GiveFocus(xcb_window_t window) {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window = 0;
};

} // namespace

// The main window refreshes when it becomes the program's active window again
// after another of the program's windows, not after another program: that
// would lose what only the views hold, such as a hue kept through black.
class TestActivation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void refreshOnlyAfterOwnWindows();

private:
    TemporaryProfile m_profile;
};

void TestActivation::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs an X server");
    }
    QVERIFY(m_profile.IsValid());
}

void TestActivation::cleanup() {
    UnloadEveryForm();
}

void TestActivation::refreshOnlyAfterOwnWindows() {
    frmDIruro& form = ShowMainWindow();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    SetCurrentColor(form, 1, 2, 3);

    ForeignWindow other;
    QTRY_VERIFY(other.IsViewable());
    other.TakeFocus();
    QTRY_VERIFY(QGuiApplication::focusWindow() == nullptr);
    CurrentColor = RgbColor{4, 5, 6};
    other.GiveFocus(xcb_window_t(form.winId()));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#010203"));

    QWidget own;
    own.setGeometry(300, 300, 60, 40);
    own.show();
    QVERIFY(QTest::qWaitForWindowExposed(&own));
    other.GiveFocus(xcb_window_t(own.winId()));
    QVERIFY(QTest::qWaitForWindowActive(&own));
    other.GiveFocus(xcb_window_t(form.winId()));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#040506"));

    // Also when the other window has gone by the time the focus comes back.
    auto* closing = new QWidget;
    closing->setAttribute(Qt::WA_DeleteOnClose);
    closing->setGeometry(300, 300, 60, 40);
    closing->show();
    QVERIFY(QTest::qWaitForWindowExposed(closing));
    other.GiveFocus(xcb_window_t(closing->winId()));
    QVERIFY(QTest::qWaitForWindowActive(closing));
    CurrentColor = RgbColor{7, 8, 9};
    closing->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    other.GiveFocus(xcb_window_t(form.winId()));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#070809"));
}

QTEST_MAIN(TestActivation)
#include "test_activation.moc"
