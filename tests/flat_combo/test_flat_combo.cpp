/*
 * Checks the flat combo registry and the look it draws, on a real window holding a plain box and
 * an editable one. Before each test, init builds that window and swaps two hooks into the flat
 * combo code: the cursor position it reads now comes from m_cursor, and each look it draws is
 * appended to m_draws as a box and look pair. The tests move m_cursor and send mouse and focus
 * events straight to the widgets. They call FlatComboHoverTick themselves rather than wait for its
 * timer, then compare the draws taken. After each test, cleanup demands an empty registry, so a
 * test that attaches another box must detach it.
 */
#include "flat_combo/mFlatCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// Delivers what is queued, repaints included, round after round: a repaint
// that asks for another one shows up as more draws, with no clock involved.
void DeliverQueuedEvents(int rounds = 10) {
    // Rounds rather than a timeout: a repaint that keeps asking for another adds draws with every
    // round, so tests bound the count of draws after a fixed number of rounds.
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// One call of the draw hook; the defaulted == lets QCOMPARE compare whole lists of them.
struct Draw {
    QComboBox* combo;
    int look;
    bool operator==(const Draw&) const = default;
};

// Returns a copy made by qstrdup, which the caller frees with delete[]; a look outside the three
// known ones prints as "?".
char* LookName(int look) {
    switch (look) {
    case kFlatLook:
        return qstrdup("flat");
    case kRaisedLook:
        return qstrdup("raised");
    case kPressedLook:
        return qstrdup("pressed");
    default:
        return qstrdup("?");
    }
}

// Gives failure messages such as "combo raised", naming the box by its objectName;
// unique_ptr<char[]> frees LookName's copy, and the string returned is again a qstrdup copy.
char* toString(const Draw& draw) {
    std::unique_ptr<char[]> look(LookName(draw.look));
    return qstrdup(qPrintable(QString("%1 %2").arg(draw.combo->objectName(), look.get())));
}

// Compares the ten fields it names, which the tests use to prove an entry came through an attach
// or detach untouched.
bool SameFields(const FlatComboEntry& a, const FlatComboEntry& b) {
    return a.OldComboProc == b.OldComboProc && a.OldEditProc == b.OldEditProc &&
           a.ComboWnd == b.ComboWnd && a.EditWnd == b.EditWnd && a.FaceColor == b.FaceColor &&
           a.ShadowColor == b.ShadowColor && a.HighlightColor == b.HighlightColor &&
           a.Pressed == b.Pressed && a.Hot == b.Hot && a.Focused == b.Focused;
}

} // namespace

// A window with a plain box and an editable one; the first widget takes the
// focus the window hands out, so the boxes start without it.
class TestFlatCombo : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test slot and cleanup after it, so every test starts with no
    // entries and fresh hooks.
    void init();
    void cleanup();

    // Registry tests: entries added, found, removed and kept in order.
    void attachTwiceChangesNothing();
    void detachOfUnknownBoxDoesNothing();
    void removingTheMiddleEntryKeepsTheOthers();
    void removingTheOnlyEntryEmptiesTheRegistry();
    void removingAnIndexOutOfRangeKeepsEverything_data();
    void removingAnIndexOutOfRangeKeepsEverything();
    void destroyedBoxLeavesTheRegistry();
    void detachGivesTheBoxBack();

    // Look tests: which look each hover, press, focus or paint draws, and when the hover timer
    // stops.
    void hoverRaisesOnceAndLeavingFlattens();
    void hoverTimerEndsByItself();
    void pressWhileHotDrawsPressedAtNextTick();
    void paintWithoutFocusWhileHotDrawsFlat();
    void styleHoverDoesNotFlattenTheRaisedBox();
    void focusRaisesAndKeepsTheTimerTicking();
    void popupFocusChangeLeavesTheLook();
    void editPressDoesNotPressTheBox();
    void editFocusAndPaintDrawTheBox();
    void editOverTheFrameDoesNotRepaintForever();
    void disabledBoxIgnoresTheMouse();

private:
    // Builds the mouse event at m_cursor, mapped into target's coordinates.
    void Send(QWidget* target, QEvent::Type type, Qt::MouseButton button = Qt::NoButton);
    void SendFocus(QWidget* target, QEvent::Type type, Qt::FocusReason reason);
    // Hands back the draws so far and leaves m_draws empty for the next step.
    QList<Draw> TakeDraws() { return std::exchange(m_draws, {}); }

    // Owns both boxes and the line edit, so resetting it deletes them all.
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_first = nullptr;
    QComboBox* m_combo = nullptr;
    QComboBox* m_editable = nullptr;
    // Global position that the flat combo code reads as the mouse cursor while the hook is set.
    QPoint m_cursor;
    QList<Draw> m_draws;
};

void TestFlatCombo::init() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 120);
    m_first = new QLineEdit(m_window.get());
    m_first->setGeometry(10, 10, 100, 24);
    m_combo = new QComboBox(m_window.get());
    m_combo->setObjectName("combo");
    m_combo->addItems({"HTML", "VB", "C++"});
    m_combo->setGeometry(10, 50, 120, 24);
    m_editable = new QComboBox(m_window.get());
    m_editable->setObjectName("editable");
    m_editable->setEditable(true);
    m_editable->addItems({"HTML", "VB"});
    m_editable->setGeometry(150, 50, 120, 24);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // The window's bottom-right corner, below both boxes (which span y 50 to 74), so no box starts
    // out hot.
    m_cursor = m_window->mapToGlobal(QPoint(290, 110));
    SetFlatComboCursorSource([this] { return m_cursor; });
    SetFlatComboDrawHook([this](QComboBox* combo, int look) { m_draws.append({combo, look}); });
}

// The hooks come out first, then both boxes are detached while the window still owns them alive;
// m_editable may be null here, which detach ignores.
void TestFlatCombo::cleanup() {
    SetFlatComboDrawHook({});
    SetFlatComboCursorSource({});
    DetachFlatCombo(m_combo);
    DetachFlatCombo(m_editable);
    m_window.reset();
    m_draws.clear();
    // An upper bound of -1 is the registry's empty state, so a test that leaks an entry fails
    // here.
    QCOMPARE(FlatComboUpperBound(), -1);
}

void TestFlatCombo::Send(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
    // A release reports no buttons still held; any other event reports its button as down.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, target->mapFromGlobal(m_cursor), m_cursor, button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void TestFlatCombo::SendFocus(QWidget* target, QEvent::Type type, Qt::FocusReason reason) {
    QFocusEvent event(type, reason);
    QApplication::sendEvent(target, &event);
}

// A second attach of the same box keeps the first colours and state: FaceColor stays 0x11 and Hot
// stays set.
void TestFlatCombo::attachTwiceChangesNothing() {
    AttachFlatCombo(m_combo, 0x11, 0x22, 0x33);
    FlatCombos[0].Hot = true;
    const FlatComboEntry before = FlatCombos[0];
    AttachFlatCombo(m_combo, kOleButtonFace, kOleButtonShadow, kOleButtonHighlight);
    QCOMPARE(FlatComboUpperBound(), 0);
    QVERIFY(SameFields(FlatCombos[0], before));
    QCOMPARE(FlatCombos[0].FaceColor, 0x11u);

    // The editable box gets index 1, its line edit finds that same entry, and only it has an edit
    // hooked.
    AttachFlatCombo(m_editable, 1, 2, 3);
    QCOMPARE(FlatComboUpperBound(), 1);
    QCOMPARE(FindFlatCombo(m_editable->lineEdit()), 1);
    QVERIFY(FlatCombos[1].OldEditProc != nullptr);
    QVERIFY(FlatCombos[0].OldEditProc == nullptr && FlatCombos[0].EditWnd == nullptr);
    QVERIFY(!FlatCombos[1].Pressed && !FlatCombos[1].Hot && !FlatCombos[1].Focused);
    // Attaching by itself draws nothing.
    QVERIFY(m_draws.isEmpty());
}

void TestFlatCombo::detachOfUnknownBoxDoesNothing() {
    AttachFlatCombo(m_combo, 0x11, 0x22, 0x33);
    const FlatComboEntry before = FlatCombos[0];
    QComboBox stranger;
    // An unknown box and a null pointer are both ignored.
    DetachFlatCombo(&stranger);
    DetachFlatCombo(nullptr);
    QCOMPARE(FlatComboUpperBound(), 0);
    QVERIFY(SameFields(FlatCombos[0], before));
}

// Detaching index 1 of three moves the last entry down to index 1, its Hot and Focused flags with
// it.
void TestFlatCombo::removingTheMiddleEntryKeepsTheOthers() {
    QComboBox third;
    AttachFlatCombo(m_combo, 0x11, 0x12, 0x13);
    AttachFlatCombo(m_editable, 0x21, 0x22, 0x23);
    AttachFlatCombo(&third, 0x31, 0x32, 0x33);
    FlatCombos[0].Pressed = true;
    FlatCombos[2].Hot = true;
    FlatCombos[2].Focused = true;
    const FlatComboEntry first = FlatCombos[0];
    const FlatComboEntry last = FlatCombos[2];

    DetachFlatCombo(m_editable);
    QCOMPARE(FlatComboUpperBound(), 1);
    QVERIFY(SameFields(FlatCombos[0], first));
    QVERIFY(SameFields(FlatCombos[1], last));
    QCOMPARE(FindFlatCombo(m_editable), -1);
    QCOMPARE(FindFlatCombo(m_editable->lineEdit()), -1);
    QCOMPARE(FindFlatCombo(&third), 1);
    DetachFlatCombo(&third);
}

void TestFlatCombo::removingTheOnlyEntryEmptiesTheRegistry() {
    AttachFlatCombo(m_editable, 1, 2, 3);
    DetachFlatCombo(m_editable);
    QCOMPARE(FlatComboUpperBound(), -1);
    QVERIFY(FlatCombos.isEmpty());
    // The search comes back with -1 for each of these, null included.
    for (const QWidget* w :
         {static_cast<QWidget*>(m_editable), static_cast<QWidget*>(m_editable->lineEdit()),
          static_cast<QWidget*>(m_combo), static_cast<QWidget*>(nullptr)})
        QCOMPARE(FindFlatCombo(w), -1);
}

// With one entry at index 0, each of these indexes lies outside the range 0 to 0.
void TestFlatCombo::removingAnIndexOutOfRangeKeepsEverything_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("one past the end") << 1;
    QTest::newRow("far past the end") << 40000;
}

void TestFlatCombo::removingAnIndexOutOfRangeKeepsEverything() {
    QFETCH(int, index);
    AttachFlatCombo(m_combo, 1, 2, 3);
    RemoveFlatComboEntry(index);
    QCOMPARE(FlatComboUpperBound(), 0);
    QCOMPARE(FindFlatCombo(m_combo), 0);
}

void TestFlatCombo::destroyedBoxLeavesTheRegistry() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    AttachFlatCombo(m_editable, 1, 2, 3);
    // The hover timer is running on the editable box when it is deleted.
    m_cursor = m_editable->mapToGlobal(m_editable->rect().center());
    Send(m_editable->lineEdit(), QEvent::MouseMove);
    QVERIFY(IsFlatComboHoverTimerActive(m_editable));

    delete m_editable;
    m_editable = nullptr;
    QCOMPARE(FlatComboUpperBound(), 0);
    QCOMPARE(FlatCombos[0].ComboWnd, m_combo);

    // A box made plain drops its edit from the entry.
    m_combo->setEditable(true);
    DetachFlatCombo(m_combo);
    AttachFlatCombo(m_combo, 1, 2, 3);
    QVERIFY(FlatCombos[0].EditWnd != nullptr);
    m_combo->setEditable(false); // deletes the edit later
    // QTRY because the edit is removed through deferred deletion, not at once.
    QTRY_VERIFY(FlatCombos[0].EditWnd == nullptr);
    QVERIFY(FlatCombos[0].OldEditProc == nullptr);
}

// Attach turns mouse tracking on; detach must turn it off again.
void TestFlatCombo::detachGivesTheBoxBack() {
    QVERIFY(!m_combo->hasMouseTracking());
    AttachFlatCombo(m_combo, 1, 2, 3);
    QVERIFY(m_combo->hasMouseTracking());
    m_cursor = m_combo->mapToGlobal(m_combo->rect().center());
    Send(m_combo, QEvent::MouseMove);
    QVERIFY(IsFlatComboHoverTimerActive(m_combo));
    TakeDraws();

    DetachFlatCombo(m_combo);
    QVERIFY(!m_combo->hasMouseTracking());
    Send(m_combo, QEvent::MouseMove);
    SendFocus(m_combo, QEvent::FocusIn, Qt::TabFocusReason);
    m_combo->repaint();
    // A tick that was still due finds no entry and draws nothing.
    FlatComboHoverTick(m_combo);
    DeliverQueuedEvents();
    QCOMPARE(TakeDraws(), QList<Draw>());
}

// The first move inside raises the box once; further moves and ticks inside draw nothing more.
void TestFlatCombo::hoverRaisesOnceAndLeavingFlattens() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    m_cursor = m_combo->mapToGlobal(m_combo->rect().center());
    Send(m_combo, QEvent::MouseMove);
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kRaisedLook}}));
    QVERIFY(FlatCombos[0].Hot);
    QVERIFY(IsFlatComboHoverTimerActive(m_combo));

    m_cursor += QPoint(3, 1);
    Send(m_combo, QEvent::MouseMove);
    FlatComboHoverTick(m_combo);
    QCOMPARE(TakeDraws(), QList<Draw>());

    // Columns run from 0 to width - 1, so x = width lies just outside the box and the tick
    // flattens it.
    m_cursor = m_combo->mapToGlobal(QPoint(m_combo->width(), 0)); // one past the right edge
    FlatComboHoverTick(m_combo);
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kFlatLook}}));
    QVERIFY(!FlatCombos[0].Hot);
    QVERIFY(!IsFlatComboHoverTimerActive(m_combo));
    // After the timer has stopped, a stray tick draws nothing.
    FlatComboHoverTick(m_combo);
    QCOMPARE(TakeDraws(), QList<Draw>());
}

void TestFlatCombo::hoverTimerEndsByItself() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    m_cursor = m_combo->mapToGlobal(QPoint(5, 5));
    Send(m_combo, QEvent::MouseMove);
    m_cursor = m_combo->mapToGlobal(QPoint(-5, 5));
    // Here the real timer does the ticking, so QTRY waits for it to stop by itself.
    QTRY_VERIFY(!IsFlatComboHoverTimerActive(m_combo));
    QVERIFY(!FlatCombos[0].Hot);
    QVERIFY(m_draws.contains(Draw{m_combo, kFlatLook}));
}

void TestFlatCombo::pressWhileHotDrawsPressedAtNextTick() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    m_cursor = m_combo->mapToGlobal(m_combo->rect().center());
    Send(m_combo, QEvent::MouseMove);
    TakeDraws();

    // A press opens the popup, hence hidePopup; the pressed look waits for the next tick, which
    // also clears Hot and stops the timer.
    Send(m_combo, QEvent::MouseButtonPress, Qt::LeftButton);
    m_combo->hidePopup();
    QVERIFY(FlatCombos[0].Pressed);
    QCOMPARE(TakeDraws(), QList<Draw>());
    FlatComboHoverTick(m_combo);
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kPressedLook}}));
    QVERIFY(!FlatCombos[0].Hot);
    QVERIFY(!IsFlatComboHoverTimerActive(m_combo));

    // Held down, moves draw nothing; after the release the next move lifts it.
    Send(m_combo, QEvent::MouseMove, Qt::LeftButton);
    QCOMPARE(TakeDraws(), QList<Draw>());
    Send(m_combo, QEvent::MouseButtonRelease, Qt::LeftButton);
    QVERIFY(!FlatCombos[0].Pressed);
    Send(m_combo, QEvent::MouseMove);
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kRaisedLook}}));

    // Only the left button presses the box.
    Send(m_combo, QEvent::MouseButtonPress, Qt::RightButton);
    m_combo->hidePopup();
    QVERIFY(!FlatCombos[0].Pressed);
}

// The first repaint after hovering draws raised, the next one flat, yet Hot stays set, so moves
// and ticks inside draw nothing.
void TestFlatCombo::paintWithoutFocusWhileHotDrawsFlat() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    m_cursor = m_combo->mapToGlobal(m_combo->rect().center());
    Send(m_combo, QEvent::MouseMove);
    m_combo->repaint(); // the repaint the raised look asked for
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kRaisedLook}}));

    m_combo->repaint();
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kFlatLook}}));
    QVERIFY(FlatCombos[0].Hot);
    Send(m_combo, QEvent::MouseMove);
    FlatComboHoverTick(m_combo);
    QCOMPARE(TakeDraws(), QList<Draw>());

    // Out and back in raises it again.
    m_cursor = m_combo->mapToGlobal(QPoint(-1, 3));
    FlatComboHoverTick(m_combo);
    m_cursor = m_combo->mapToGlobal(QPoint(0, 3));
    Send(m_combo, QEvent::MouseMove);
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kFlatLook}, {m_combo, kRaisedLook}}));
}

// With WA_Hover set, the style's own hover events must not draw over the raised look.
void TestFlatCombo::styleHoverDoesNotFlattenTheRaisedBox() {
    m_combo->setAttribute(Qt::WA_Hover, true);
    AttachFlatCombo(m_combo, 1, 2, 3);
    m_cursor = m_combo->mapToGlobal(QPoint(4, 4));
    Send(m_combo, QEvent::MouseMove);
    m_combo->repaint();
    TakeDraws();

    // Over the text, then onto the arrow.
    const QPoint arrow(m_combo->width() - 4, m_combo->height() / 2);
    QHoverEvent enter(QEvent::HoverEnter, QPointF(4, 4), m_cursor, QPointF(-1, -1));
    QApplication::sendEvent(m_combo, &enter);
    QHoverEvent move(QEvent::HoverMove, arrow, m_combo->mapToGlobal(arrow), QPointF(4, 4));
    QApplication::sendEvent(m_combo, &move);
    DeliverQueuedEvents();
    QCOMPARE(TakeDraws(), QList<Draw>());
}

// Focus raises the box, and each repaint draws raised while the focus lasts.
void TestFlatCombo::focusRaisesAndKeepsTheTimerTicking() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    SendFocus(m_combo, QEvent::FocusIn, Qt::TabFocusReason);
    QVERIFY(FlatCombos[0].Focused);
    m_combo->repaint();
    m_combo->repaint();
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kRaisedLook}, {m_combo, kRaisedLook}}));

    m_cursor = m_combo->mapToGlobal(QPoint(4, 4));
    Send(m_combo, QEvent::MouseMove);
    // While the box has focus, a cursor outside keeps the timer running and draws nothing; the one
    // raised draw comes from the move.
    m_cursor = m_combo->mapToGlobal(QPoint(-4, 4));
    FlatComboHoverTick(m_combo);
    FlatComboHoverTick(m_combo);
    QVERIFY(IsFlatComboHoverTimerActive(m_combo));
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kRaisedLook}}));

    // The focus out and the following tick give two flat draws, and the timer stops.
    SendFocus(m_combo, QEvent::FocusOut, Qt::TabFocusReason);
    QVERIFY(!FlatCombos[0].Focused);
    FlatComboHoverTick(m_combo);
    QVERIFY(!IsFlatComboHoverTimerActive(m_combo));
    QCOMPARE(TakeDraws(), QList<Draw>({{m_combo, kFlatLook}, {m_combo, kFlatLook}}));
}

// Focus moving to the popup and back leaves Focused set and redraws nothing.
void TestFlatCombo::popupFocusChangeLeavesTheLook() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    SendFocus(m_combo, QEvent::FocusIn, Qt::MouseFocusReason);
    TakeDraws();
    SendFocus(m_combo, QEvent::FocusOut, Qt::PopupFocusReason);
    SendFocus(m_combo, QEvent::FocusIn, Qt::PopupFocusReason);
    QVERIFY(FlatCombos[0].Focused);
    QCOMPARE(TakeDraws(), QList<Draw>());
}

// A press on the edit does not press the box; a press near the right end, where widgetAt reports
// the box itself, does.
void TestFlatCombo::editPressDoesNotPressTheBox() {
    AttachFlatCombo(m_editable, 1, 2, 3);
    QLineEdit* const edit = m_editable->lineEdit();
    m_cursor = edit->mapToGlobal(edit->rect().center());
    QCOMPARE(QApplication::widgetAt(m_cursor), edit);
    Send(edit, QEvent::MouseMove);
    QCOMPARE(TakeDraws(), QList<Draw>({{m_editable, kRaisedLook}}));
    QVERIFY(IsFlatComboHoverTimerActive(m_editable));
    Send(edit, QEvent::MouseButtonPress, Qt::LeftButton);
    QVERIFY(!FlatCombos[0].Pressed);
    Send(edit, QEvent::MouseButtonRelease, Qt::LeftButton);

    m_cursor = m_editable->mapToGlobal(QPoint(m_editable->width() - 4, m_editable->height() / 2));
    QCOMPARE(QApplication::widgetAt(m_cursor), m_editable);
    Send(m_editable, QEvent::MouseButtonPress, Qt::LeftButton);
    m_editable->hidePopup();
    QVERIFY(FlatCombos[0].Pressed);
}

// Focus on the edit counts as focus on its box, and the draws name the box, not the edit.
void TestFlatCombo::editFocusAndPaintDrawTheBox() {
    AttachFlatCombo(m_editable, 1, 2, 3);
    QLineEdit* const edit = m_editable->lineEdit();
    SendFocus(edit, QEvent::FocusIn, Qt::TabFocusReason);
    QVERIFY(FlatCombos[0].Focused);
    edit->repaint();
    SendFocus(edit, QEvent::FocusOut, Qt::TabFocusReason);
    edit->repaint();
    QCOMPARE(TakeDraws(), QList<Draw>({{m_editable, kRaisedLook},
                                       {m_editable, kRaisedLook},
                                       {m_editable, kFlatLook},
                                       {m_editable, kFlatLook}}));
    // Repainting the box's frame does not start an endless round with the edit.
    DeliverQueuedEvents();
    // Once the queue is empty, at most one draw may follow.
    QVERIFY2(m_draws.size() <= 1, qPrintable(QString::number(m_draws.size())));
}

// Each paint of the edit asks for the box's frame; when the edit lies under
// the frame, that repaint paints the edit again.
void TestFlatCombo::editOverTheFrameDoesNotRepaintForever() {
    // The edit is stretched over the whole box, so the frame it asks to repaint covers the edit.
    AttachFlatCombo(m_editable, 1, 2, 3);
    QLineEdit* const edit = m_editable->lineEdit();
    edit->setGeometry(m_editable->rect());
    m_editable->repaint();
    DeliverQueuedEvents();
    TakeDraws();
    SendFocus(edit, QEvent::FocusIn, Qt::TabFocusReason);
    SendFocus(edit, QEvent::FocusOut, Qt::TabFocusReason);
    // Fifty rounds with at most four draws: a repaint chain that adds a draw each round would
    // exceed that.
    DeliverQueuedEvents(50);
    QVERIFY2(m_draws.size() <= 4, qPrintable(QString::number(m_draws.size())));
}

// A disabled box starts no timer, is never pressed and draws nothing.
void TestFlatCombo::disabledBoxIgnoresTheMouse() {
    AttachFlatCombo(m_combo, 1, 2, 3);
    m_combo->setEnabled(false);
    m_cursor = m_combo->mapToGlobal(m_combo->rect().center());
    Send(m_combo, QEvent::MouseMove);
    Send(m_combo, QEvent::MouseButtonPress, Qt::LeftButton);
    QVERIFY(!IsFlatComboHoverTimerActive(m_combo));
    QVERIFY(!FlatCombos[0].Pressed);
    QCOMPARE(TakeDraws(), QList<Draw>());
}

QTEST_MAIN(TestFlatCombo)
#include "test_flat_combo.moc"
