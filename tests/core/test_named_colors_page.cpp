/*
 * Reads the named HTML colours page from the program's resources, through the address built for a
 * /opt/tintel directory, and checks it byte by byte, line by line and row by row. Each body row is
 * matched by one regular expression whose captures fill a Row. Rows are compared with kNames for
 * their order and with QColor's keyword values for their digits. They are also compared with
 * NamedColorsPageColor for the colour a swatch link yields. The page's oddities, doubled styles
 * and stray blanks, are pinned down row by row so they are kept exactly.
 */
#include "core/PageAddress.h"
#include "core/SavedColorsPage.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// NamedColorsPageAddress gives a res: address here, which ResourceOfPageAddress below maps to a Qt
// resource path.
const QString kPageAddress = NamedColorsPageAddress(QStringLiteral("/opt/tintel"));

const QStringList kNames =
    QStringLiteral(
        "AliceBlue,AntiqueWhite,Aqua,Aquamarine,Azure,Beige,Bisque,Black,BlanchedAlmond,Blue,"
        "BlueViolet,Brown,BurlyWood,CadetBlue,Chartreuse,Chocolate,Coral,CornflowerBlue,Cornsilk,"
        "Crimson,Cyan,DarkBlue,DarkCyan,DarkGoldenRod,DarkGray,DarkGreen,DarkKhaki,DarkMagenta,"
        "DarkOliveGreen,Darkorange,DarkOrchid,DarkRed,DarkSalmon,DarkSeaGreen,DarkSlateBlue,"
        "DarkSlateGray,DarkTurquoise,DarkViolet,DeepPink,DeepSkyBlue,DimGray,DodgerBlue,Feldspar,"
        "FireBrick,FloralWhite,ForestGreen,Fuchsia,Gainsboro,GhostWhite,Gold,GoldenRod,Gray,Green,"
        "GreenYellow,HoneyDew,HotPink,IndianRed,Indigo,Ivory,Khaki,Lavender,LavenderBlush,"
        "LawnGreen,LemonChiffon,LightBlue,LightCoral,LightCyan,LightGoldenRodYellow,LightGrey,"
        "LightGreen,LightPink,LightSalmon,LightSeaGreen,LightSkyBlue,LightSlateBlue,"
        "LightSlateGray,LightSteelBlue,LightYellow,Lime,LimeGreen,Linen,Magenta,Maroon,"
        "MediumAquaMarine,MediumBlue,MediumOrchid,MediumPurple,MediumSeaGreen,MediumSlateBlue,"
        "MediumSpringGreen,MediumTurquoise,MediumVioletRed,MidnightBlue,MintCream,MistyRose,"
        "Moccasin,NavajoWhite,Navy,OldLace,Olive,OliveDrab,Orange,OrangeRed,Orchid,PaleGoldenRod,"
        "PaleGreen,PaleTurquoise,PaleVioletRed,PapayaWhip,PeachPuff,Peru,Pink,Plum,PowderBlue,"
        "Purple,Red,RosyBrown,RoyalBlue,SaddleBrown,Salmon,SandyBrown,SeaGreen,SeaShell,Sienna,"
        "Silver,SkyBlue,SlateBlue,SlateGray,Snow,SpringGreen,SteelBlue,Tan,Teal,Thistle,Tomato,"
        "Turquoise,Violet,VioletRed,Wheat,White,WhiteSmoke,Yellow,YellowGreen")
        .split(u',');

// Rows whose value is not the web colour keyword's.
const QHash<QString, QString> kSpecialValues{{"Feldspar", "D19275"},
                                             {"LightSlateBlue", "8470FF"},
                                             {"VioletRed", "D02090"},
                                             {"MediumPurple", "9370D8"},
                                             {"PaleVioletRed", "D87093"}};

// Holds the captures of one body row. blankAfterName marks a space before &nbsp;, and doubledStyle
// a style repeating cursor:pointer; twice. swatchDigits is the lower-case copy of the value in the
// swatch cell.
struct Row {
    QString name;
    bool blankAfterName = false;
    QString digits;
    QString link;
    bool doubledStyle = false;
    QString swatchDigits;
};

QByteArray Page() {
    QFile file(ResourceOfPageAddress(kPageAddress).value_or(QString()));
    // A missing resource or a failed open gives an empty array, which pageIsAsciiWithCrLfLines
    // reports.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList PageLines() {
    // The page ends with CRLF, so splitting leaves one empty string at the end, which is dropped.
    QStringList lines = QString::fromLatin1(Page()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

std::optional<Row> ParseRow(const QString& line) {
    // Built once per run. The name is letters only, the value six upper-case hex digits, the link
    // anything up to the closing >, and the swatch six lower-case hex digits.
    static const QRegularExpression shape(QStringLiteral(
        "^<tr><td>([A-Za-z]+)( ?)&nbsp;</td><td>#([0-9A-F]{6})</td><a href=([^>]*)>"
        "<td style=((?:cursor:pointer;)+)background-color:#([0-9a-f]{6})>&nbsp;</td></a></tr>$"));
    const auto match = shape.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return Row{match.captured(1),
               !match.captured(2).isEmpty(),
               match.captured(3),
               match.captured(4),
               match.captured(5) == u"cursor:pointer;cursor:pointer;",
               match.captured(6)};
}

} // namespace

class TestNamedColorsPage : public QObject {
    Q_OBJECT
private slots:
    void pageIsAsciiWithCrLfLines();
    void frame();
    void rows();
    void swatchLinksGiveTheirColors_data();
    void swatchLinksGiveTheirColors();
};

void TestNamedColorsPage::pageIsAsciiWithCrLfLines() {
    const QByteArray page = Page();
    QVERIFY(!page.isEmpty());
    QVERIFY(page.endsWith("\r\n"));
    for (qsizetype i = 0; i < page.size(); ++i) {
        const auto byte = quint8(page[i]);
        // Only printable ASCII, CR and LF are allowed; each CR must be followed by LF, and each LF
        // preceded by CR.
        QVERIFY2((byte >= 0x20 && byte < 0x7F) || byte == '\r' || byte == '\n',
                 qPrintable(QStringLiteral("byte %1 at %2").arg(byte).arg(i)));
        if (byte == '\r') {
            QVERIFY(i + 1 < page.size() && page[i + 1] == '\n');
        }
        if (byte == '\n') {
            QVERIFY(i > 0 && page[i - 1] == '\r');
        }
    }
}

void TestNamedColorsPage::frame() {
    const QStringList lines = PageLines();
    // Four head lines, 143 colour rows and one closing line.
    QCOMPARE(lines.size(), 4 + 143 + 1);
    QCOMPARE(lines[0], QStringLiteral("<html><head></head>"));
    // The same body line as the saved colours page.
    QCOMPARE(lines[1], QString::fromLatin1(SavedColorsPageHead()).split("\r\n").at(1));
    QCOMPARE(lines[2], QStringLiteral("<table summary='' border=1px "
                                      "style='width:150px;font-size:9pt;'><thead><tr><th>Name</th>"
                                      "<th>HEX-value</th><th>Color</th></tr></thead>"));
    QCOMPARE(lines[3], QStringLiteral("<tbody>"));
    QCOMPARE(lines.last(), QStringLiteral("</tbody></table></body></html>"));
}

void TestNamedColorsPage::rows() {
    const QStringList lines = PageLines().mid(4, 143);
    QCOMPARE(lines.size(), 143);
    QStringList names;
    for (int i = 0; i < lines.size(); ++i) {
        const auto row = ParseRow(lines[i]);
        QVERIFY2(row, qPrintable(lines[i]));
        names << row->name;
        QCOMPARE(row->link, u'#' + row->digits);
        QCOMPARE(row->swatchDigits, row->digits.toLower());
        // Only the first five rows carry the doubled style, and only IndianRed and Indigo have the
        // blank after the name.
        QCOMPARE(row->doubledStyle, i < 5);
        QCOMPARE(row->blankAfterName, row->name == u"IndianRed" || row->name == u"Indigo");

        // QColor's name() is #rrggbb in lower case, so AliceBlue gives f0f8ff, compared as F0F8FF.
        const QColor keyword(row->name);
        if (kSpecialValues.contains(row->name)) {
            QCOMPARE(row->digits, kSpecialValues[row->name]);
            // A special row must keep the page's value, which either has no keyword or differs
            // from it.
            QVERIFY(!keyword.isValid() || keyword.name().mid(1).toUpper() != row->digits);
        } else {
            QVERIFY2(keyword.isValid(), qPrintable(row->name));
            QCOMPARE(row->digits, keyword.name().mid(1).toUpper());
        }
    }
    QCOMPARE(names, kNames);
}

void TestNamedColorsPage::swatchLinksGiveTheirColors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("AliceBlue") << "AliceBlue" << 240 << 248 << 255;
    QTest::newRow("MediumPurple, the page's value") << "MediumPurple" << 147 << 112 << 216;
    QTest::newRow("Black") << "Black" << 0 << 0 << 0;
}

void TestNamedColorsPage::swatchLinksGiveTheirColors() {
    QFETCH(QString, name);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    // The page address without a fragment is the page itself and yields no colour.
    QVERIFY(!NamedColorsPageColor(kPageAddress));
    for (const QString& line : PageLines()) {
        const auto row = ParseRow(line);
        if (row && row->name == name) {
            // The row's link is the fragment, such as #9370D8 for MediumPurple, giving 147, 112
            // and 216.
            const auto color = NamedColorsPageColor(kPageAddress + row->link);
            QVERIFY(color);
            QCOMPARE(*color, (RgbColor{quint8(red), quint8(green), quint8(blue)}));
            return;
        }
    }
    QFAIL("no such row");
}

QTEST_GUILESS_MAIN(TestNamedColorsPage)
#include "test_named_colors_page.moc"
