#include "CodeFormats.h"

std::optional<QString> FormatCode(int listIndex, const MainView& view, RgbColor color) {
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
    default:
        return std::nullopt;
    }
}

void ShowFormattedCode(MainView& view, RgbColor color) {
    if (auto code = FormatCode(view.Combo1ListIndex, view, color)) {
        view.dTex[7] = std::move(*code);
    }
}

std::optional<int> CodeFormatByCommandName(QStringView name) {
    for (std::size_t i = 0; i < kCodeFormatCommandNames.size(); ++i) {
        if (name.compare(QLatin1String(kCodeFormatCommandNames[i]), Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return std::nullopt;
}

QString CodeTextOf(RgbColor color, int listIndex) {
    MainView view = MainView::Designed();
    view.Combo1ListIndex = listIndex;
    HlsColor hls{};
    doIt(view, color, hls);
    return FormatCode(listIndex, view, color).value_or(QString());
}
