/*
 * Checks the main window's built layout against fixed expectations: each control's parent and
 * pixel geometry, the compact client area, the value boxes, the channel letters, fonts, colours,
 * frames, combo entries, timers, tab order, first focus and window flags. One window is shown in
 * initTestCase and the tests read it through Form(). designedValuesBeforeTheFirstRefresh instead
 * builds a second window that is never shown. The data-driven tests use the control's object name
 * as the row tag, and look the tag itself up with Control() to find the widget under test.
 */
#include "tests/main_window/MainWindowTestSupport.h"

#include "main_window/ColorLabel.h"
#include "main_window/FrameBox.h"
#include "main_window/PictureBox.h"
#include "main_window/ShapeBox.h"
#include "main_window/frmDIruroUi.h"
#include "main_window/Twips.h"
#include "tests/support/MainWindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// A control by the name it carries, "dTex(3)"; "form" is the window itself.
QWidget* Control(frmDIruro& form, const QString& name) {
    // findChild searches every descendant, so a control inside a frame such as Frame3 is found by
    // its name alone. A name no widget carries yields nullptr, which callers catch with QVERIFY or
    // a failed parent comparison.
    return name == QLatin1String("form") ? &form : form.findChild<QWidget*>(name);
}

// The sliders' and the luminance bar's markers move with the colour.
bool IsPlacedByTheRefresh(const char* name) {
    // The match is on the prefix, so every index of both arrays is skipped, e.g. "dvizhH(2)" and
    // "Label4(1)".
    const QLatin1String control(name);
    return control.startsWith(QLatin1String("dvizhH(")) ||
           control.startsWith(QLatin1String("Label4("));
}

} // namespace

// All test functions share one shown window, so a change one test makes to it, such as the colour
// set in placesAndSizes, stays for the tests that run after it.
class TestMainWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void placesAndSizes_data();
    void placesAndSizes();
    void compactLayoutLiesInTheClientArea();
    void valueBoxes_data();
    void valueBoxes();
    void letters_data();
    void letters();
    void fontsAndColours();
    void framesComboAndTimers();
    void tabOrderAndFirstFocus();
    void designedValuesBeforeTheFirstRefresh();
    void windowIsFixedWithMinimiseButton();

private:
    frmDIruro& Form() { return *m_form; }
    // As a member it is built before initTestCase runs, where IsValid is checked before the window
    // is shown.
    TemporaryProfile m_profile;
    // Set once in initTestCase. Form() dereferences it without a check, so every test relies on
    // initTestCase having passed.
    frmDIruro* m_form = nullptr;
};

void TestMainWindowLayout::initTestCase() {
    // Clearing comes before the window is shown, so no setting left by an earlier run reaches the
    // window checked here.
    QVERIFY(m_profile.IsValid());
    TemporaryProfile::ClearSettings();
    m_form = &ShowMainWindow();
}

void TestMainWindowLayout::cleanupTestCase() {
    UnloadEveryForm();
}

void TestMainWindowLayout::placesAndSizes_data() {
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRectF>("twips"); // left, top, width, height
    // The row tag is the control's object name, which placesAndSizes reads back with
    // currentDataTag.
    auto row = [](const char* name, const char* in, double l, double t, double w, double h) {
        QTest::newRow(name) << QString::fromLatin1(in) << QRectF(l, t, w, h);
    };
    // Every control where the construction table puts it...
    for (const ControlRow& control : MainWindowControls()) {
        if (IsPlacedByTheRefresh(control.name)) {
            continue;
        }
        // A null parent in the table means the control sits directly on the window, looked up as
        // "form".
        row(control.name, control.parent ? control.parent : "form", control.left, control.top,
            control.width, control.height);
    }
    // ...except the luminance markers, which the refresh places: for white at
    // the top of the bar and the end of each channel's slider.
    row("dvizhH(0)", "Frame3", 2670, 180, 20, 255);
    row("dvizhH(1)", "Frame3", 2670, 480, 20, 255);
    row("dvizhH(2)", "Frame3", 2670, 780, 20, 255);
    row("Label4(0)", "form", 3000, 110, 120, 15);
    row("Label4(1)", "form", 3390, 110, 105, 15);
}

void TestMainWindowLayout::placesAndSizes() {
    QFETCH(QString, container);
    QFETCH(QRectF, twips);
    // White at start: the luminance markers stand at the top of the bar.
    SetCurrentColor(Form(), 255, 255, 255);
    QWidget* control = Control(Form(), QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // Nesting is checked as well as position, because geometry() is relative to the parent widget.
    QCOMPARE(control->parentWidget(), Control(Form(), container));
    // 15 twips to the pixel, each value rounded on its own.
    const QRect expected(qRound(twips.left() / 15), qRound(twips.top() / 15),
                         qRound(twips.width() / 15), qRound(twips.height() / 15));
    QCOMPARE(control->geometry(), expected);
}

void TestMainWindowLayout::compactLayoutLiesInTheClientArea() {
    // Form().rect() always starts at (0,0), so comparing it with this rect checks only the client
    // size.
    const QRect client(QPoint(0, 0), QSize(239, 270));
    QCOMPARE(Form().rect(), client);
    // Only direct children are visited. Controls inside frames are placed relative to their frame,
    // so they are not compared with the client rect.
    for (QWidget* child : Form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Child windows are skipped, because their geometry is not in the form's client
        // coordinates.
        if (child->isWindow()) {
            continue;
        }
        // Text1 must lie wholly outside the client area, although it stays first in the tab order
        // and takes the first focus.
        if (child == Controls(Form()).Text1) {
            QVERIFY(!client.intersects(child->geometry()));
        } else if (child == Controls(Form()).Picture2) {
            // Only a strip of the magnifier is inside.
            QVERIFY(child->x() > client.width() - 5);
        } else {
            // On failure the message names the class of the child that overflowed.
            QVERIFY2(client.contains(child->geometry()),
                     qPrintable(child->metaObject()->className()));
        }
    }
}

void TestMainWindowLayout::valueBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QColor>("textColor");
    // Rows are added H, S, L and then R, G, B. The red, green and blue boxes carry their channel's
    // text colour, and the H, S, L boxes are black.
    for (int i : {3, 4, 5, 0, 1, 2}) {
        const QColor color = i == 0   ? QColor(255, 0, 0)
                             : i == 1 ? QColor(0, 192, 0)
                             : i == 2 ? QColor(0, 0, 255)
                                      : QColor(0, 0, 0);
        const QByteArray h = "hTex(" + QByteArray::number(i) + ")";
        const QByteArray d = "dTex(" + QByteArray::number(i) + ")";
        // The hTex boxes are read-only and the dTex boxes are editable. Both are right-aligned.
        QTest::newRow(h) << QString::fromLatin1(h) << true << int(Qt::AlignRight) << color;
        QTest::newRow(d) << QString::fromLatin1(d) << false << int(Qt::AlignRight) << color;
    }
    // dTex(7) differs from the other boxes: it is read-only, centred and black. dTex(6) has no
    // widget at all.
    QTest::newRow("dTex(7)") << "dTex(7)" << true << int(Qt::AlignHCenter) << QColor(0, 0, 0);
}

void TestMainWindowLayout::valueBoxes() {
    QFETCH(QString, box);
    QFETCH(bool, readOnly);
    QFETCH(int, alignment);
    QFETCH(QColor, textColor);
    auto* edit = qobject_cast<QLineEdit*>(Control(Form(), box));
    QVERIFY(edit);
    QCOMPARE(edit->isReadOnly(), readOnly);
    // Only the horizontal bits are compared, so whatever vertical alignment the box carries does
    // not matter.
    QCOMPARE(int(edit->alignment() & Qt::AlignHorizontal_Mask), alignment);
    QVERIFY(!edit->hasFrame());
    QCOMPARE(edit->palette().color(QPalette::Text), textColor);
}

void TestMainWindowLayout::letters_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QColor>("color");
    const QColor black(0, 0, 0);
    // The six letters appear twice, as Label1(0..5) and Label1(6..11), with the same captions,
    // tooltips and colours.
    for (int offset : {0, 6}) {
        auto row = [&](int i, const char* caption, const char* tooltip, QColor color) {
            // For example, i = 2 with offset 6 gives the tag "Label1(8)" with caption "B" and
            // tooltip "Blue".
            const QByteArray name = "Label1(" + QByteArray::number(i + offset) + ")";
            QTest::newRow(name) << QString::fromLatin1(caption) << QString::fromLatin1(tooltip)
                                << color;
        };
        row(0, "R", "Red", QColor(255, 0, 0));
        row(1, "G", "Green", QColor(0, 192, 0));
        row(2, "B", "Blue", QColor(0, 0, 255));
        row(3, "H", "Shade", black);
        row(4, "S", "Contrast", black);
        row(5, "L", "Brightness", black);
    }
}

void TestMainWindowLayout::letters() {
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QColor, color);
    auto* label =
        qobject_cast<QLabel*>(Control(Form(), QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->toolTip(), tooltip);
    QCOMPARE(label->palette().color(QPalette::WindowText), color);
    // The label paints no background of its own, so whatever lies behind it shows through.
    QVERIFY(!label->autoFillBackground());
}

void TestMainWindowLayout::fontsAndColours() {
    QCOMPARE(Form().font().pointSizeF(), 8.25);
    // The fonts name faces the system has, so the first one named is the one
    // drawn and no fallback search runs at start-up.
    QCOMPARE(QFontInfo(Form().font()).family(), Form().font().families().first());
    // Combo1, Text1 and dTex(0) use exactly the form's font, while dTex(7) has its own fixed-pitch
    // face, checked below.
    QCOMPARE(Controls(Form()).Combo1->font(), Form().font());
    QCOMPARE(Controls(Form()).Text1->font(), Form().font());
    QCOMPARE(Controls(Form()).dTex[0]->font(), Form().font());
    QCOMPARE(Controls(Form()).dTex[7]->font().pointSizeF(), 9.0);
    QCOMPARE(QFontInfo(Controls(Form()).dTex[7]->font()).family(),
             Controls(Form()).dTex[7]->font().families().first());
    // Fixed pitch is read from QFontInfo, which describes the face actually resolved rather than
    // the one requested.
    QVERIFY(QFontInfo(Controls(Form()).dTex[7]->font()).fixedPitch());
    QCOMPARE(Controls(Form()).Label3->font().pointSizeF(), 9.75);
    QVERIFY(Controls(Form()).Label3->font().bold());
    QCOMPARE(Controls(Form()).Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(Controls(Form()).Label3->palette().color(QPalette::Window), QColor(Qt::white));
    // Label3 carries its styling but starts hidden.
    QVERIFY(Controls(Form()).Label3->isHidden());

    // The window background must equal the button colour of the same palette.
    QCOMPARE(Form().palette().color(QPalette::Window), Form().palette().color(QPalette::Button));
    QCOMPARE(Controls(Form()).Shape1->BorderColor(), QColor(128, 128, 128));
    // BackColor returns a packed integer, so black compares as 0u and other colours go through
    // PackRgb.
    QCOMPARE(Controls(Form()).Label4[0]->BackColor(), 0u);
    QCOMPARE(Controls(Form()).Label4[1]->BackColor(), 0u);
    QCOMPARE(Controls(Form()).Label5->BackColor(), 0u);
    QCOMPARE(Controls(Form()).dvizhH[1]->BackColor(), PackRgb(255, 255, 255));
    // Picture4 is compared as a QColor through BackColorValue, against the palette's Base role.
    QCOMPARE(Controls(Form()).Picture4->BackColorValue(), Form().palette().color(QPalette::Base));
    QCOMPARE(Controls(Form()).Picture3->frameShape(), QFrame::WinPanel);
    QCOMPARE(Controls(Form()).Picture4->frameShape(), QFrame::WinPanel);
    QCOMPARE(Controls(Form()).PicClr[1]->frameShape(), QFrame::NoFrame);
    QCOMPARE(Controls(Form()).PicClr[0]->frameShape(), QFrame::NoFrame);
    // Shape1 lets mouse events pass through to the widgets beneath it.
    QVERIFY(Controls(Form()).Shape1->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestMainWindowLayout::framesComboAndTimers() {
    QCOMPARE(Controls(Form()).Frame1->Caption(), QStringLiteral("HEX"));
    QCOMPARE(Controls(Form()).Frame2->Caption(), QStringLiteral("DEC"));
    QVERIFY(Controls(Form()).Frame3->Caption().isEmpty());
    QVERIFY(Controls(Form()).Frame4->Caption().isEmpty());
    QVERIFY(Controls(Form()).Frame5->Caption().isEmpty());
    QVERIFY(!Controls(Form()).Combo1->isEditable());
    QStringList items;
    for (int i = 0; i < Controls(Form()).Combo1->count(); ++i) {
        items.append(Controls(Form()).Combo1->itemText(i));
    }
    // The seven first, where the stored list positions expect them.
    QCOMPARE(items,
             (QStringList{"HTML", "VB", "C++", "Delphi", "RGB(dec)", "RGB(hex)", "DEC", "CSS rgb()",
                          "CSS hsl()", "CSS oklch()", "ARGB", "SwiftUI", "QColor"}));
    // The open list shows every entry, without a scroll bar.
    QVERIFY(Controls(Form()).Combo1->maxVisibleItems() >= Controls(Form()).Combo1->count());
    // Both timers have their intervals set but are stopped once the window has been shown.
    QCOMPARE(Controls(Form()).Timer1->interval(), 10);
    QVERIFY(!Controls(Form()).Timer1->isActive());
    QCOMPARE(Controls(Form()).Timer2->interval(), 500);
    QVERIFY(!Controls(Form()).Timer2->isActive());
    // dTex has no element 6: that slot is left null, so the array indices keep the numbering of
    // the names.
    QCOMPARE(Controls(Form()).dTex[6], nullptr);
}

void TestMainWindowLayout::tabOrderAndFirstFocus() {
    // The walk below keeps only these widgets from the focus chain, so frames, labels and other
    // widgets in between do not affect the comparison.
    const QList<QWidget*> expected = {
        Controls(Form()).Text1,    Controls(Form()).hTex[3],   Controls(Form()).hTex[4],
        Controls(Form()).hTex[5],  Controls(Form()).hTex[0],   Controls(Form()).hTex[1],
        Controls(Form()).hTex[2],  Controls(Form()).dTex[3],   Controls(Form()).dTex[4],
        Controls(Form()).dTex[5],  Controls(Form()).dTex[0],   Controls(Form()).dTex[1],
        Controls(Form()).dTex[2],  Controls(Form()).PicClr[0], Controls(Form()).PicClr[1],
        Controls(Form()).Picture2, Controls(Form()).Picture3,  Controls(Form()).Picture4,
        Controls(Form()).Combo1,   Controls(Form()).dTex[7],   Controls(Form()).Picture1};
    QList<QWidget*> chain;
    QWidget* w = Controls(Form()).Text1;
    // The focus chain is circular, so the walk starts at Text1 and stops on returning to it. The
    // cap of 64 collected entries ends it if an expected widget keeps coming round without the
    // chain ever reaching Text1 again.
    do {
        if (expected.contains(w)) {
            chain.append(w);
        }
        w = w->nextInFocusChain();
    } while (w != Controls(Form()).Text1 && chain.size() < 64);
    QCOMPARE(chain, expected);
    // Focus is only given to an active window, so the window is activated and waited for.
    // QTRY_COMPARE then polls until the focus widget settles.
    Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Controls(Form()).Text1));
}

void TestMainWindowLayout::designedValuesBeforeTheFirstRefresh() {
    // A window built but not loaded shows what it is designed with: white.
    frmDIruro designed;
    QStringList dec, hex;
    for (int i = 0; i < 6; ++i) {
        dec.append(Controls(designed).dTex[i]->text());
        hex.append(Controls(designed).hTex[i]->text());
    }
    // The order is dTex(0..5): R, G, B, then H, S, L. The hex boxes hold the same numbers, since
    // A0 is 160 and F0 is 240.
    QCOMPARE(dec, (QStringList{"255", "255", "255", "160", "0", "240"}));
    QCOMPARE(hex, (QStringList{"FF", "FF", "FF", "A0", "00", "F0"}));
    QVERIFY(Controls(designed).dTex[7]->text().isEmpty());
    // Each channel's slider marker is designed in that channel's pure colour.
    QCOMPARE(Controls(designed).dvigHLabel[0]->BackColor(), PackRgb(255, 0, 0));
    QCOMPARE(Controls(designed).dvigHLabel[1]->BackColor(), PackRgb(0, 255, 0));
    QCOMPARE(Controls(designed).dvigHLabel[2]->BackColor(), PackRgb(0, 0, 255));
    QCOMPARE(Controls(designed).PicClr[1]->BackColor(), PackRgb(255, 255, 255));
    // An index of -1 means no entry of the combo is selected in the designed window.
    QCOMPARE(Controls(designed).Combo1->currentIndex(), -1);
}

void TestMainWindowLayout::windowIsFixedWithMinimiseButton() {
    const Qt::WindowFlags flags = Form().windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes pin the window to a single size, so it cannot be resized.
    QCOMPARE(Form().minimumSize(), Form().maximumSize());
}

QTEST_MAIN(TestMainWindowLayout)
#include "test_main_window_layout.moc"
