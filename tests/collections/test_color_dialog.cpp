/*
 * Checks the colour dialog as the program shows it: the owner, the initial colour and the sixteen
 * custom colours it is handed; what it returns and what the main window applies on confirm or
 * cancel; and how the custom colours are kept in CustomColors.ini inside a temporary profile. Most
 * tests install a FakeColorChooser, set its answer and userEdits, and read back calls, shownOwner,
 * shownInitial and shownCustom. With no answer set, a cancel (-1) is expected. The last test
 * answers a real QColorDialog from a timer instead. Each test starts from an emptied profile, and
 * no form may stay loaded after it.
 */
#include "tests/collections/CollectionWindowsTestSupport.h"

#include "core/CustomColors.h"
#include "core/Language.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

// A 64-line file of "index,value" lines whose last line is damaged; it should still give the
// sixteen FixtureColours.
const QString kDamagedFile =
    QStringLiteral(TINTEL_TEST_DATA "/collections_windows/custom_colors_damaged_last_line.ini");

// The sixteen colours the fixture holds.
QList<QColor> FixtureColours() {
    QList<QColor> colours;
    for (int i = 0; i < 16; ++i) {
        // Each channel wraps into 0..255; for example, i = 1 gives (17, 242, 69) and i = 15 gives
        // (255, 60, 475 % 256 = 219).
        colours << QColor((17 * i) % 256, (255 - 13 * i) % 256, (40 + 29 * i) % 256);
    }
    return colours;
}

QList<QColor> DefaultColours() {
    const auto defaults = CustomColors(DefaultCustomColorBlock());
    // Copies the default block's colours into a QList so they compare directly with the list the
    // fake dialog was shown.
    return QList<QColor>(defaults.begin(), defaults.end());
}

} // namespace

class TestColorDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstConfirmWritesDefaultsAndAppliesColour();
    void cancelChangesNothing();
    void editedCustomColoursAreKept();
    void customColoursFromFile_data();
    void customColoursFromFile();
    void confirmingWhiteGivesAllChannels();
    void unwritableFileStillAppliesColour();
    void realDialogStartsOnColourAndTellsConfirmFromCancel();

private:
    // Where the program keeps the custom colours in the test profile; cancelChangesNothing copies
    // the fixture here and later checks its bytes.
    QString CustomPath() const { return m_profile.Path(QStringLiteral("CustomColors.ini")); }

    TemporaryProfile m_profile;
};

void TestColorDialog::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestColorDialog::init() {
    // Every test starts with an emptied profile, so whether CustomColors.ini exists depends only
    // on that test.
    m_profile.Clear();
}

void TestColorDialog::cleanup() {
    // Fails the test unless UnloadEveryForm returns 0 once it has run.
    QCOMPARE(UnloadEveryForm(), 0);
}

void TestColorDialog::firstConfirmWritesDefaultsAndAppliesColour() {
    FakeColorChooser dialog;
    frmDIruro& main = ShowMainWindow();
    CurrentColor = RgbColor{255, 69, 0};
    main.doIt();
    dialog.answer = QColor(0, 128, 192);

    ShowColorAndApply(main);
    QCOMPARE(dialog.calls, 1);
    QCOMPARE(dialog.shownOwner, &main);
    QCOMPARE(dialog.shownInitial, QColor(255, 69, 0));
    // With no CustomColors.ini, the dialog is handed the default block, and the first confirm
    // writes that same block out as text.
    QCOMPARE(dialog.shownCustom, DefaultColours());
    QCOMPARE(ReadBytes(CustomPath()), CustomColorBlockText(DefaultCustomColorBlock()));
    QCOMPARE(CurrentColor, (RgbColor{0, 128, 192}));
    QCOMPARE(MainWindowDecimals(main), (QStringList{"0", "128", "192"}));
}

void TestColorDialog::cancelChangesNothing() {
    FakeColorChooser dialog;
    frmDIruro& main = ShowMainWindow();
    CurrentColor = RgbColor{255, 69, 0};
    main.doIt();
    // The user changes custom colour 0 to red and then cancels, because no answer is set.
    dialog.userEdits = [] { FakeColorChooser::SetCustomColor(0, Qt::red); };

    ShowColorAndApply(main);
    QCOMPARE(dialog.calls, 1);
    // The cancel writes no file, even though none existed yet.
    QVERIFY(!QFileInfo::exists(CustomPath()));
    QCOMPARE(CurrentColor, (RgbColor{255, 69, 0}));
    QCOMPARE(MainWindowDecimals(main), (QStringList{"255", "69", "0"}));

    // With a file, cancelling leaves it byte for byte, and the next dialog has
    // forgotten the cancelled edit.
    QVERIFY(QFile::copy(kDamagedFile, CustomPath()));
    const std::optional<QByteArray> before = ReadBytes(CustomPath());
    // Called directly, a cancel returns -1.
    QCOMPARE(ShowColorDialog(nullptr, CC_RGBINIT | CC_FULLOPEN, 0), -1);
    QCOMPARE(ReadBytes(CustomPath()), before);
    dialog.userEdits = nullptr;
    ShowColorDialog(nullptr, CC_RGBINIT | CC_FULLOPEN, 0);
    // The red edit from the cancelled dialog is gone; the colours come from the fixture file
    // again.
    QCOMPARE(dialog.shownCustom, FixtureColours());
}

void TestColorDialog::editedCustomColoursAreKept() {
    FakeColorChooser dialog;
    dialog.answer = QColor(1, 2, 3);
    dialog.userEdits = [] {
        FakeColorChooser::SetCustomColor(0, QColor(10, 20, 30));
        FakeColorChooser::SetCustomColor(15, QColor(250, 251, 252));
    };
    // A confirm returns the chosen colour packed by PackRgb, and the edited custom colours are
    // written to the file.
    QCOMPARE(ShowColorDialog(nullptr, CC_RGBINIT | CC_FULLOPEN, 0), PackRgb(1, 2, 3));

    dialog.userEdits = nullptr;
    ShowColorDialog(nullptr, CC_RGBINIT | CC_FULLOPEN, 0);
    QCOMPARE(dialog.shownCustom[0], QColor(10, 20, 30));
    // Colours 1 to 14 were not edited and keep their defaults.
    QCOMPARE(dialog.shownCustom.mid(1, 14), DefaultColours().mid(1, 14));
    // Byte 63 is written but not read back; it is colour 16's fourth byte,
    // always 0, so colour 16 survives whole.
    QCOMPARE(dialog.shownCustom[15], QColor(250, 251, 252));
    const QByteArray text = *ReadBytes(CustomPath());
    // Colour 0 takes four lines, one per byte: its three channels and a 0 fourth byte.
    QVERIFY(text.startsWith("0,10\r\n1,20\r\n2,30\r\n3,0\r\n"));
    QVERIFY(text.endsWith("60,250\r\n61,251\r\n62,252\r\n63,0\r\n"));
}

void TestColorDialog::customColoursFromFile_data() {
    QTest::addColumn<int>("keepBytes"); // of the fixture; -1 for all
    QTest::newRow("damaged last line") << -1;
    QTest::newRow("no last line") << 63;
}

void TestColorDialog::customColoursFromFile() {
    QFETCH(int, keepBytes);
    FakeColorChooser dialog;
    QByteArray text = *ReadBytes(kDamagedFile);
    if (keepBytes >= 0) {
        // Splitting on '\n' leaves each '\r' in place, so joining with '\n' and adding a final
        // '\n' rebuilds the "\r\n" endings of the lines that remain.
        text = text.split('\n').mid(0, keepBytes).join('\n') + '\n';
    }
    QVERIFY(WriteBytes(CustomPath(), text));
    ShowColorDialog(nullptr, CC_RGBINIT | CC_FULLOPEN, 0);
    QCOMPARE(dialog.shownCustom, FixtureColours());
}

void TestColorDialog::confirmingWhiteGivesAllChannels() {
    FakeColorChooser dialog;
    frmDIruro& main = ShowMainWindow();
    dialog.answer = QColor(Qt::white);
    // 16777215 is 0xFFFFFF: white, with every channel at 255, packed into one value.
    QCOMPARE(ShowColorDialog(&main, CC_RGBINIT | CC_FULLOPEN, 0), 16777215);
    ShowColorAndApply(main);
    QCOMPARE(CurrentColor, (RgbColor{255, 255, 255}));
    QCOMPARE(MainWindowDecimals(main), (QStringList{"255", "255", "255"}));
}

void TestColorDialog::unwritableFileStillAppliesColour() {
    FakeColorChooser dialog;
    FakeMsgBox boxes;
    frmDIruro& main = ShowMainWindow();
    // A directory at the file's path makes writing the custom colours fail.
    QVERIFY(QDir().mkdir(CustomPath()));
    // Removes the directory even if a check below fails and returns early.
    const auto restore = qScopeGuard([&] { QDir().rmdir(CustomPath()); });
    dialog.answer = QColor(9, 8, 7);
    ShowColorAndApply(main);
    QCOMPARE(CurrentColor, (RgbColor{9, 8, 7}));
    QVERIFY(QFileInfo(CustomPath()).isDir());
    // The user learns that the custom colours were not kept, and why.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].icon, MsgBox::Icon::Critical);
    QVERIFY2(boxes.shown[0].text.contains(QStringLiteral("CustomColors.ini")) &&
                 boxes.shown[0].text.endsWith(Text(UiText::ErrorIsADirectory)),
             qPrintable(boxes.shown[0].text));
}

void TestColorDialog::realDialogStartsOnColourAndTellsConfirmFromCancel() {
    // Restores a desktop chooser for this test, which must show a real QColorDialog among the
    // top-level widgets.
    const ServiceSwap<std::shared_ptr<ColorChooser>> desktop{&PlatformServices::colorDialog,
                                                             DesktopColorChooser()};
    // The user, once the dialog is up: note what it shows, pick a colour, answer.
    QColor shownColour;
    QList<QColor> shownRows; // the dialog's custom colours along its top row, then the bottom one
    // ShowColorDialog blocks until the dialog is answered, so the answer is queued on a zero timer
    // and runs inside the dialog's event loop. confirm is captured by value because answerWith has
    // returned by the time the timer fires.
    auto answerWith = [&](bool confirm) {
        QTimer::singleShot(0, [&, confirm] {
            QColorDialog* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && qobject_cast<QColorDialog*>(window)) {
                    dialog = static_cast<QColorDialog*>(window);
                }
            }
            QVERIFY(dialog);
            shownColour = dialog->currentColor();
            shownRows.clear();
            // Index column * 2 + row walks the top row through 0, 2, ..., 14 and the bottom row
            // through 1, 3, ..., 15; for example, column 3 of the bottom row is custom colour 7.
            for (int row = 0; row < 2; ++row) {
                for (int column = 0; column < 8; ++column) {
                    // The dialog counts its custom colours down each column.
                    shownRows << QColorDialog::customColor(column * 2 + row);
                }
            }
            dialog->setCurrentColor(QColor(12, 34, 56));
            confirm ? dialog->accept() : dialog->reject();
        });
    };
    answerWith(true);
    QCOMPARE(ShowColorDialog(nullptr, CC_RGBINIT | CC_FULLOPEN, PackRgb(255, 69, 0)),
             qint32(PackRgb(12, 34, 56)));
    QCOMPARE(shownColour, QColor(255, 69, 0));
    QCOMPARE(shownRows, DefaultColours());
    // The real dialog's confirm writes the custom colours too.
    QVERIFY(QFileInfo::exists(CustomPath()));

    answerWith(false);
    QCOMPARE(ShowColorDialog(nullptr, CC_RGBINIT | CC_FULLOPEN, PackRgb(1, 2, 3)), -1);
    QCOMPARE(shownColour, QColor(1, 2, 3));

    // Qt's own copy of the custom colours (QtProject.conf) stays unwritten.
    QCOMPARE(QDir(m_profile.Path(QString())).entryList({"*.conf"}, QDir::Files), QStringList());
}

QTEST_MAIN(TestColorDialog)
#include "test_color_dialog.moc"
