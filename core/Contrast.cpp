#include "core/Contrast.h"

#include "core/ColorSpaces.h"

#include <algorithm>
#include <cmath>

double RelativeLuminance(RgbColor color) {
    return 0.2126 * SrgbToLinear(color.red) + 0.7152 * SrgbToLinear(color.green) +
           0.0722 * SrgbToLinear(color.blue);
}

double ContrastRatio(RgbColor text, RgbColor background) {
    const double a = RelativeLuminance(text);
    const double b = RelativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QString ContrastRatioText(double ratio) {
    // No allowance for rounding error: a text that may read a hundredth low
    // is better than one that reads a pass the colours miss.
    const double hundredths = std::floor(ratio * 100);
    return QString::number(hundredths / 100, 'f', 2) + QStringLiteral(":1");
}

double RequiredRatio(ContrastCriterion criterion) {
    switch (criterion) {
    case ContrastCriterion::AaNormal:
    case ContrastCriterion::AaaLarge:
        return 4.5;
    case ContrastCriterion::AaLarge:
    case ContrastCriterion::NonText:
        return 3;
    case ContrastCriterion::AaaNormal:
        return 7;
    }
    return 21;
}

bool Passes(double ratio, ContrastCriterion criterion) {
    return ratio >= RequiredRatio(criterion);
}
