/*
 * Checks InstalledFamilies, which picks from a wanted list of font families the ones found in an
 * installed list. The rows show that results keep the wanted order and spelling, match regardless
 * of case, ignore a bracketed foundry and list a face only once. A longer name such as Liberation
 * Sans Narrow counts as a different face, and the whole wanted list comes back when nothing
 * matches.
 */
#include "core/FontChoice.h"

#include <QTest>

class TestFontChoice : public QObject {
    Q_OBJECT
private slots:
    void installedFamilies_data();
    void installedFamilies();
};

void TestFontChoice::installedFamilies_data() {
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("expected");
    const QStringList wanted{"Microsoft Sans Serif", "Liberation Sans", "Nimbus Sans",
                             "DejaVu Sans"};
    // The designed face comes first because the wanted order rules, not the installed one.
    QTest::newRow("designed face installed")
        << wanted << QStringList{"DejaVu Sans", "Microsoft Sans Serif"}
        << QStringList{"Microsoft Sans Serif", "DejaVu Sans"};
    QTest::newRow("designed face missing")
        << wanted << QStringList{"DejaVu Sans", "Liberation Sans", "Noto Mono"}
        << QStringList{"Liberation Sans", "DejaVu Sans"};
    QTest::newRow("foundry in brackets")
        << wanted << QStringList{"Nimbus Sans [urw]", "Nimbus Sans [UKWN]"}
        << QStringList{"Nimbus Sans"};
    QTest::newRow("case does not count")
        << wanted << QStringList{"liberation sans"} << QStringList{"Liberation Sans"};
    QTest::newRow("a longer name is another face")
        << wanted << QStringList{"Liberation Sans Narrow", "DejaVu Sans Mono"} << wanted;
    QTest::newRow("none installed keeps the list for the system's fallback")
        << wanted << QStringList{"Z003"} << wanted;
    QTest::newRow("empty database") << wanted << QStringList{} << wanted;
}

void TestFontChoice::installedFamilies() {
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, expected);
    QCOMPARE(InstalledFamilies(wanted, installed), expected);
}

QTEST_APPLESS_MAIN(TestFontChoice)
#include "test_font_choice.moc"
