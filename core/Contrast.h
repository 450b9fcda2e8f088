#pragma once

#include "core/ColorModel.h"

#include <QString>

// Contrast between a text colour and its background as WCAG 2.2 measures it.

/// Relative luminance, 0 (black) to 1 (white).
double RelativeLuminance(RgbColor color);

/// (lighter + 0.05) / (darker + 0.05), 1 to 21; the order of the two does not matter.
double ContrastRatio(RgbColor text, RgbColor background);

/// "7.31:1": two decimals, rounded down, so that the text never shows a ratio
/// the colours do not reach.
QString ContrastRatioText(double ratio);

// The success criteria the contrast window reports, in its order.
enum class ContrastCriterion { AaNormal, AaLarge, AaaNormal, AaaLarge, NonText };
inline constexpr int kContrastCriterionCount = 5;

/// The least ratio the criterion asks for (4.5, 3, 7, 4.5, 3).
double RequiredRatio(ContrastCriterion criterion);
/// WCAG compares the unrounded ratio: 4.499 fails 4.5.
bool Passes(double ratio, ContrastCriterion criterion);
