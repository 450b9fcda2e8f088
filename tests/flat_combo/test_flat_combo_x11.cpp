#include "flat_combo/mFlatCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// The look with Qt's real drop-down list, driven by real pointer and key
// events on an X server: the list takes the release of the click that opened
// it, and moves the focus for reasons of its own.
class TestFlatComboX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listUsedWithTheMouse();
    void listUsedFromTheKeyboard();

private:
    static void Xdotool(const QStringList& arguments);
    static void MovePointer(QPoint global);
    bool Drew(int look) const;

    std::unique_ptr<QWidget> m_window;
    QComboBox* m_combo = nullptr;
    QList<int> m_looks;
};

void TestFlatComboX11::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs an X server");
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        QSKIP("needs xdotool");
    }
}

void TestFlatComboX11::init() {
    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(100, 100, 300, 120);
    auto* first = new QLineEdit(m_window.get());
    first->setGeometry(10, 10, 100, 24);
    m_combo = new QComboBox(m_window.get());
    m_combo->addItems({"HTML", "VB", "C++", "Delphi"});
    m_combo->setGeometry(10, 50, 120, 24);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    AttachFlatCombo(m_combo, kOleButtonFace, kOleButtonShadow, kOleButtonHighlight);
    SetFlatComboDrawHook([this](QComboBox*, int look) { m_looks.append(look); });
    // Away from the box, and known to the program before the test moves on.
    MovePointer(m_window->mapToGlobal(QPoint(250, 20)));
}

void TestFlatComboX11::cleanup() {
    SetFlatComboDrawHook({});
    DetachFlatCombo(m_combo);
    m_window.reset();
    m_looks.clear();
}

void TestFlatComboX11::Xdotool(const QStringList& arguments) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

void TestFlatComboX11::MovePointer(QPoint global) {
    Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
    QTRY_COMPARE(QCursor::pos(), global);
}

bool TestFlatComboX11::Drew(int look) const {
    return m_looks.contains(look);
}

void TestFlatComboX11::listUsedWithTheMouse() {
    QAbstractItemView* list = m_combo->view();
    MovePointer(m_combo->mapToGlobal(QPoint(20, 12)));
    Xdotool({"click", "1"});
    QTRY_VERIFY(list->isVisible());
    const QRect item = list->visualRect(m_combo->model()->index(2, 0));
    MovePointer(list->viewport()->mapToGlobal(item.center()));
    Xdotool({"click", "1"});
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(m_combo->currentIndex(), 2);

    // The next move over the box raises it again.
    m_looks.clear();
    MovePointer(m_combo->mapToGlobal(QPoint(30, 10)));
    QTRY_VERIFY(Drew(kRaisedLook));
    QVERIFY(!FlatCombos[0].Pressed);
    // And a press on it shows it pushed in.
    m_looks.clear();
    Xdotool({"click", "1"});
    QTRY_VERIFY(list->isVisible());
    QTRY_VERIFY(Drew(kPressedLook));
    m_combo->hidePopup();
}

void TestFlatComboX11::listUsedFromTheKeyboard() {
    m_combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(FlatCombos[0].Focused);
    QAbstractItemView* list = m_combo->view();
    Xdotool({"key", "alt+Down"});
    QTRY_VERIFY(list->isVisible());
    Xdotool({"key", "Down"});
    Xdotool({"key", "Return"});
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(m_combo->currentIndex(), 1);
    QTRY_VERIFY(m_combo->hasFocus());

    // Still the focus: raised, also in the box's own paints once the look
    // asked for has been drawn.
    QTRY_VERIFY(FlatCombos[0].Focused);
    m_combo->repaint();
    m_looks.clear();
    m_combo->repaint();
    QCOMPARE(m_looks, QList<int>({kRaisedLook}));
}

QTEST_MAIN(TestFlatComboX11)
#include "test_flat_combo_x11.moc"
