/*
 * Turns a colour into text for the code formats listed in the main window. FormatCode picks the
 * format by list index: some formats join component texts the MainView already holds, and others
 * compute from the colour itself. ShowFormattedCode writes the result into the view's dTex[7].
 * CodeTextOf formats a colour without the main window by running doIt on a fresh designed view
 * first. All numbers are written with C-locale digits.
 */
#include "core/CodeFormats.h"

#include "core/ColorSpaces.h"

#include <cmath>

namespace {

// QString::number writes the C locale's digits and point whatever the user's
// locale is, as code must.
QString Fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString Whole(double value) {
    // Rounds half away from zero, so 50.5 is written as 51.
    return QString::number(std::lround(value));
}

QString CssRgb(RgbColor color) {
    return QStringLiteral("rgb(%1 %2 %3)").arg(color.red).arg(color.green).arg(color.blue);
}

QString CssHsl(RgbColor color) {
    const HslValues hsl = ToHsl(color);
    // A hue that rounds up to a whole turn is written as 0.
    const long hue = std::lround(hsl.hue) % 360;
    return QStringLiteral("hsl(%1 %2% %3%)")
        .arg(hue)
        .arg(Whole(hsl.saturation), Whole(hsl.lightness));
}

QString CssOklch(RgbColor color) {
    const OklchValues lch = ToOklch(color);
    // Below what three decimals show the hue is noise: a grey has none.
    QString hue = QStringLiteral("none");
    if (lch.chroma >= 0.0005) {
        // The hue is rounded to tenths before the wrap test, so 359.96 becomes 3600 tenths and is
        // written as "0.0".
        const double tenths = std::round(lch.hue * 10);
        hue = Fixed(tenths >= 3600 ? 0 : tenths / 10, 1);
    }
    return QStringLiteral("oklch(%1% %2 %3)")
        .arg(Fixed(lch.lightness * 100, 1), Fixed(lch.chroma, 3), hue);
}

QString Argb(RgbColor color) {
    // For example, red 255, green 0 and blue 16 give "FF0010", and the result is "0xFFFF0010";
    // padding keeps six digits when red is 0.
    const quint32 rgb = (quint32(color.red) << 16) | (quint32(color.green) << 8) | color.blue;
    return QStringLiteral("0xFF") + QString::number(rgb, 16).rightJustified(6, u'0').toUpper();
}

QString SwiftUi(RgbColor color) {
    return QStringLiteral("Color(red: %1, green: %2, blue: %3)")
        .arg(Fixed(color.red / 255.0, 3), Fixed(color.green / 255.0, 3),
             Fixed(color.blue / 255.0, 3));
}

QString QtColor(RgbColor color) {
    return QStringLiteral("QColor(%1, %2, %3)").arg(color.red).arg(color.green).arg(color.blue);
}

} // namespace

std::optional<QString> FormatCode(int listIndex, const MainView& view, RgbColor color) {
    // Formats 0 to 5 reuse the view's component texts rather than the colour; formats 1 to 3 put
    // blue first.
    const QString& R = view.hTex[0];
    const QString& G = view.hTex[1];
    const QString& B = view.hTex[2];
    switch (listIndex) {
    case 0:
        return u'#' + R + G + B;
    case 1:
        return QStringLiteral("&H") + B + G + R + u'&';
    case 2:
        return QStringLiteral("0x") + B + G + R;
    case 3:
        return QStringLiteral("$00") + B + G + R;
    case 4:
        return view.dTex[0] + u',' + view.dTex[1] + u',' + view.dTex[2];
    case 5:
        return R + u',' + G + u',' + B;
    case 6:
        return QString::number(PackRgb(color));
    case 7:
        return CssRgb(color);
    case 8:
        return CssHsl(color);
    case 9:
        return CssOklch(color);
    case 10:
        return Argb(color);
    case 11:
        return SwiftUi(color);
    case 12:
        return QtColor(color);
    // Any index outside 0 to 12 gives no code.
    default:
        return std::nullopt;
    }
}

void ShowFormattedCode(MainView& view, RgbColor color) {
    // An index without a format leaves dTex[7] holding its old text.
    if (auto code = FormatCode(view.Combo1ListIndex, view, color)) {
        view.dTex[7] = std::move(*code);
    }
}

std::optional<int> CodeFormatByCommandName(QStringView name) {
    for (std::size_t i = 0; i < kCodeFormatCommandNames.size(); ++i) {
        // The comparison ignores case, and the first name that matches gives the index.
        if (name.compare(QLatin1String(kCodeFormatCommandNames[i]), Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return std::nullopt;
}

QString CodeTextOf(RgbColor color, int listIndex) {
    // FormatCode reads the view's texts, so a fresh view is passed through doIt before formatting;
    // an unknown index yields an empty string.
    MainView view = MainView::Designed();
    view.Combo1ListIndex = listIndex;
    HlsColor hls{};
    doIt(view, color, hls);
    return FormatCode(listIndex, view, color).value_or(QString());
}
