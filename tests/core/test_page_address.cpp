/*
 * Tests the address helpers of the two colour pages. ClassifySavedPageAddress sorts an address
 * seen in the saved colours page into a load of the page, a delete request with its target, or a
 * swatch with its colour. NamedColorsPageAddress builds the res: address of the named colours page
 * from a directory, and NamedColorsPageColor reads a colour from that address's fragment.
 * ResourceOfPageAddress maps such an address to a Qt resource path. QTEST_APPLESS_MAIN is enough
 * because the tests create no widgets.
 */
#include "core/PageAddress.h"

#include <QTest>
#include <QUrl>

class TestPageAddress : public QObject {
    Q_OBJECT
private slots:
    void savedPage_data();
    void savedPage();
    void namedPageAddress_data();
    void namedPageAddress();
    void namedPageColor_data();
    void namedPageColor();
    void resourceOfAddress_data();
    void resourceOfAddress();
};

void TestPageAddress::savedPage_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    const QString page = QStringLiteral("file:///run/user/0/tintel/tntmp.html");
    // With no fragment the address is the page itself, whether given as a file URL or a plain
    // path. A %23 in a directory is encoded text, not a fragment.
    QTest::newRow("own load") << page << "load"
                              << "" << 0 << 0 << 0;
    QTest::newRow("own load, plain path") << "/run/user/0/tintel/tntmp.html"
                                          << "load"
                                          << "" << 0 << 0 << 0;
    QTest::newRow("own load, # encoded in a directory")
        << "file:///home/a%23b/.cache/tintel/tntmp.html"
        << "load"
        << "" << 0 << 0 << 0;
    // The string form must keep a # in the path apart from a fragment, so this address still reads
    // as a load; only the fragment set below makes it a swatch.
    QUrl hashInDirectory = QUrl::fromLocalFile(QStringLiteral("/home/a#b/tintel/tntmp.html"));
    QTest::newRow("QUrl with # in a directory") << hashInDirectory.toString() << "load"
                                                << "" << 0 << 0 << 0;
    hashInDirectory.setFragment(QStringLiteral("FF4500"));
    QTest::newRow("QUrl with # in a directory, swatch") << hashInDirectory.toString() << "swatch"
                                                        << "" << 255 << 69 << 0;
    // Each pair of digits is one byte: FF4500 gives 255, 69 and 0.
    QTest::newRow("swatch") << page + "#FF4500"
                            << "swatch"
                            << "" << 255 << 69 << 0;
    // A last path segment of exactly del makes a delete, whose target is # plus the fragment in
    // its own case. With no fragment the target is empty.
    QTest::newRow("delete") << "file:///run/user/0/tintel/del#FF4500"
                            << "delete"
                            << "#FF4500" << 0 << 0 << 0;
    QTest::newRow("delete mark of an empty line") << "file:///run/user/0/tintel/del"
                                                  << "delete"
                                                  << "" << 0 << 0 << 0;
    // A backslash also separates segments, and a bare del with no directory counts too.
    QTest::newRow("delete, backslash") << "C:\\Temp\\del#FF4500"
                                       << "delete"
                                       << "#FF4500" << 0 << 0 << 0;
    QTest::newRow("delete, relative") << "del#FF4500"
                                      << "delete"
                                      << "#FF4500" << 0 << 0 << 0;
    QTest::newRow("delete keeps the case") << "/t/del#ff4500"
                                           << "delete"
                                           << "#ff4500" << 0 << 0 << 0;
    // The match is on the whole last segment and is case-sensitive. model, a del directory, delete
    // and DEL all give swatches, as does the empty segment after a trailing slash.
    QTest::newRow("del inside a directory name") << "/tmp/model/x.html#FF0000"
                                                 << "swatch"
                                                 << "" << 255 << 0 << 0;
    QTest::newRow("del as a directory") << "/home/del/tntmp.html#00FF00"
                                        << "swatch"
                                        << "" << 0 << 255 << 0;
    QTest::newRow("delete is not del") << "/t/delete#00FF00"
                                       << "swatch"
                                       << "" << 0 << 255 << 0;
    QTest::newRow("DEL is not del") << "/t/DEL#00FF00"
                                    << "swatch"
                                    << "" << 0 << 255 << 0;
    QTest::newRow("empty last segment") << "/t/del/#00FF00"
                                        << "swatch"
                                        << "" << 0 << 255 << 0;
    // The fragment ends at the next #, so the second colour is ignored.
    QTest::newRow("fragment ends at the next #") << page + "#FF4500#123456"
                                                 << "swatch"
                                                 << "" << 255 << 69 << 0;
    QTest::newRow("delete fragment ends at the next #") << "/t/del#FF4500#1"
                                                        << "delete"
                                                        << "#FF4500" << 0 << 0 << 0;
    QTest::newRow("lower-case digits") << page + "#ff4500"
                                       << "swatch"
                                       << "" << 255 << 69 << 0;
    QTest::newRow("empty fragment") << page + "#"
                                    << "swatch"
                                    << "" << 0 << 0 << 0;
    // Digits are read two per byte, and a missing pair gives 0. F alone gives red 15, 1234 gives
    // 0x12 and 0x34, and an empty fragment gives black.
    QTest::newRow("short fragment") << page + "#F"
                                    << "swatch"
                                    << "" << 15 << 0 << 0;
    QTest::newRow("four digits") << page + "#1234"
                                 << "swatch"
                                 << "" << 0x12 << 0x34 << 0;
    // Within a pair, reading stops at the first non-hex character: FG gives 15, 1Z gives 1 and 45
    // gives 0x45. ZZ gives 0, and a seventh digit is not read.
    QTest::newRow("reading stops at a non-hex digit") << page + "#FG1Z45"
                                                      << "swatch"
                                                      << "" << 15 << 1 << 0x45;
    QTest::newRow("non-hex start reads 0") << page + "#ZZ4500"
                                           << "swatch"
                                           << "" << 0 << 0x45 << 0;
    QTest::newRow("more than six digits") << page + "#1234567"
                                          << "swatch"
                                          << "" << 0x12 << 0x34 << 0x56;
}

void TestPageAddress::savedPage() {
    QFETCH(QString, address);
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    // kind names which variant the result must hold. target is checked only for deletes, and the
    // colour only for swatches.
    const SavedPageNavigation navigation = ClassifySavedPageAddress(address);
    if (kind == u"load") {
        QVERIFY(std::holds_alternative<SavedPageLoad>(navigation));
    } else if (kind == u"delete") {
        QVERIFY(std::holds_alternative<SavedPageDelete>(navigation));
        QCOMPARE(std::get<SavedPageDelete>(navigation).target, target);
    } else {
        QVERIFY(std::holds_alternative<SavedPageSwatch>(navigation));
        QCOMPARE(std::get<SavedPageSwatch>(navigation).color,
                 (RgbColor{quint8(red), quint8(green), quint8(blue)}));
    }
}

void TestPageAddress::namedPageAddress_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("address");
    QTest::newRow("directory") << "/opt/tintel"
                               << "res:///opt/tintel/Tintel.exe/A.HTM";
    QTest::newRow("root gets no second slash") << "/"
                                               << "res:///Tintel.exe/A.HTM";
    QTest::newRow("trailing slash") << "/opt/tintel/"
                                    << "res:///opt/tintel/Tintel.exe/A.HTM";
    QTest::newRow("drive root") << "C:\\"
                                << "res://C:\\Tintel.exe/A.HTM";
}

void TestPageAddress::namedPageAddress() {
    QFETCH(QString, directory);
    QFETCH(QString, address);
    QCOMPARE(NamedColorsPageAddress(directory), address);
}

void TestPageAddress::namedPageColor_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("isColor");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    const QString page = QStringLiteral("res:///opt/tintel/Tintel.exe/A.HTM");
    // Without a fragment there is no colour. A fragment reads as it does for swatches, so #A gives
    // red 10.
    QTest::newRow("own load") << page << false << 0 << 0 << 0;
    QTest::newRow("AliceBlue") << page + "#F0F8FF" << true << 240 << 248 << 255;
    QTest::newRow("MediumPurple") << page + "#9370D8" << true << 147 << 112 << 216;
    // The colour stops at the next .HTM#, so FF0000 is read and 00FF00 ignored.
    QTest::newRow("up to the next .HTM#") << page + "#FF0000.HTM#00FF00" << true << 255 << 0 << 0;
    QTest::newRow("short fragment") << page + "#A" << true << 10 << 0 << 0;
    // Addresses in neither shape give no colour, and the .HTM match is case-sensitive.
    QTest::newRow("neither shape") << "about:blank" << false << 0 << 0 << 0;
    QTest::newRow("lower-case extension is neither shape")
        << "res:///opt/Tintel.exe/A.htm#FF0000" << false << 0 << 0 << 0;
}

void TestPageAddress::namedPageColor() {
    QFETCH(QString, address);
    QFETCH(bool, isColor);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const auto color = NamedColorsPageColor(address);
    QCOMPARE(color.has_value(), isColor);
    if (isColor) {
        QCOMPARE(*color, (RgbColor{quint8(red), quint8(green), quint8(blue)}));
    }
}

void TestPageAddress::resourceOfAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("resource"); // "" for none
    // Only res: addresses whose executable segment is exactly Tintel.exe map to :/pages/ plus the
    // page name. A fragment is dropped, and the directory may be / or a drive root.
    QTest::newRow("page") << "res:///opt/tintel/Tintel.exe/A.HTM"
                          << ":/pages/A.HTM";
    QTest::newRow("with fragment") << "res:///opt/Tintel.exe/A.HTM#F0F8FF"
                                   << ":/pages/A.HTM";
    QTest::newRow("root directory") << "res:///Tintel.exe/A.HTM"
                                    << ":/pages/A.HTM";
    QTest::newRow("drive root") << "res://C:\\Tintel.exe/A.HTM"
                                << ":/pages/A.HTM";
    // A different executable name, another scheme or a missing page name gives no resource.
    QTest::newRow("other executable") << "res:///opt/MyTintel.exe/A.HTM"
                                      << "";
    QTest::newRow("not res:") << "file:///opt/Tintel.exe/A.HTM"
                              << "";
    QTest::newRow("no page") << "res:///opt/Tintel.exe/"
                             << "";
    // The fragment starts at the first "#", here in a directory: no page, in the
    // view as in the named colours page's handler.
    QTest::newRow("# in the directory") << "res:///opt/a#b/Tintel.exe/V.HTM"
                                        << "";
}

void TestPageAddress::resourceOfAddress() {
    QFETCH(QString, address);
    QFETCH(QString, resource);
    // No resource is compared as an empty string, matching the "" rows.
    QCOMPARE(ResourceOfPageAddress(address).value_or(QString()), resource);
}

QTEST_APPLESS_MAIN(TestPageAddress)
#include "test_page_address.moc"
