/*
 * Checks the contrast helpers against fixed colour pairs. ContrastRatio must reach each expected
 * ratio within 1e-6, and ContrastRatioText must show that ratio cut to two decimals with ":1".
 * Passes must give the expected verdict for every criterion. The verdicts are read from the
 * unrounded ratio, so a row's text and its pass flags come from the same computed value.
 */
#include "core/Contrast.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(RgbColor)

namespace {

// Splits a 0xRRGGBB value into its bytes. The quint8 casts keep only the low eight bits of each
// shift, so 0x123456 gives 0x12, 0x34 and 0x56.
RgbColor Hex(quint32 rgb) {
    return RgbColor{quint8(rgb >> 16), quint8(rgb >> 8), quint8(rgb)};
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void publishedPairs_data();
    void publishedPairs();
    void orderDoesNotMatter();
    void ratioTextRoundsDown_data();
    void ratioTextRoundsDown();
};

// Pairs with published figures (WCAG's own examples and the usual checker
// results), the ratio worked out by hand to the figure given.
void TestContrast::publishedPairs_data() {
    QTest::addColumn<RgbColor>("text");
    QTest::addColumn<RgbColor>("background");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("passes"); // AA, AA large, AAA, AAA large, non-text: 1 pass

    const RgbColor white = Hex(0xFFFFFF);
    QTest::newRow("black on white") << Hex(0x000000) << white << 21.0 << "21.00:1" << "11111";
    // The two grey rows bracket the AA line: 4.478 fails AA and AAA large, while 4.542 passes
    // both. Likewise 2.995 against 3.998 brackets the large-text and non-text line.
    QTest::newRow("#777777 on white, AA missed")
        << Hex(0x777777) << white << 4.478089 << "4.47:1" << "01001";
    QTest::newRow("#767676 on white, AA met")
        << Hex(0x767676) << white << 4.542225 << "4.54:1" << "11011";
    QTest::newRow("#595959 on white, AAA met")
        << Hex(0x595959) << white << 7.004729 << "7.00:1" << "11111";
    QTest::newRow("#959595 on white, below 3")
        << Hex(0x959595) << white << 2.995346 << "2.99:1" << "00000";
    QTest::newRow("red on white") << Hex(0xFF0000) << white << 3.998477 << "3.99:1" << "01001";
    QTest::newRow("blue on white") << Hex(0x0000FF) << white << 8.592471 << "8.59:1" << "11111";
    QTest::newRow("#123456 on white") << Hex(0x123456) << white << 12.717304 << "12.71:1"
                                      << "11111";
    QTest::newRow("same colour") << Hex(0x808080) << Hex(0x808080) << 1.0 << "1.00:1" << "00000";
}

void TestContrast::publishedPairs() {
    QFETCH(RgbColor, text);
    QFETCH(RgbColor, background);
    QFETCH(double, ratio);
    QFETCH(QString, shown);
    QFETCH(QString, passes);
    const double computed = ContrastRatio(text, background);
    QVERIFY2(std::abs(computed - ratio) < 1e-6, qPrintable(QString::number(computed, 'f', 8)));
    QCOMPARE(ContrastRatioText(computed), shown);
    // Character i of passes is the verdict for criterion i, so each string needs one character per
    // criterion, in the enum's order.
    for (int i = 0; i < kContrastCriterionCount; ++i) {
        QCOMPARE(Passes(computed, ContrastCriterion(i)), passes[i] == u'1');
    }
}

void TestContrast::orderDoesNotMatter() {
    QCOMPARE(ContrastRatio(Hex(0x123456), Hex(0xFFEECC)),
             ContrastRatio(Hex(0xFFEECC), Hex(0x123456)));
    QCOMPARE(RelativeLuminance(Hex(0x000000)), 0.0);
    QCOMPARE(RelativeLuminance(Hex(0xFFFFFF)), 1.0);
}

void TestContrast::ratioTextRoundsDown_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("shown");
    // 4.499 would round to 4.50, and showing 4.49 keeps the text from reaching a threshold the
    // ratio misses.
    QTest::newRow("4.499 is not 4.50") << 4.499 << "4.49:1";
    QTest::newRow("6.999999") << 6.999999 << "6.99:1";
    QTest::newRow("7.316") << 7.316 << "7.31:1";
    QTest::newRow("whole") << 3.0 << "3.00:1";
}

void TestContrast::ratioTextRoundsDown() {
    QFETCH(double, ratio);
    QFETCH(QString, shown);
    QCOMPARE(ContrastRatioText(ratio), shown);
}

QTEST_APPLESS_MAIN(TestContrast)
#include "test_contrast.moc"
