#pragma once

#include "core/ColorModel.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <array>

// The colour dialog's sixteen custom colours, kept between uses in
// CustomColors.ini in the profile directory as 64 lines "k,v" (byte index,
// byte value), one for each byte of the block.

inline constexpr int kCustomColorCount = 16;

/// Sixteen colours of four bytes each: red, green, blue and a 0 byte.
using CustomColorBlock = std::array<quint8, 4 * kCustomColorCount>;

/// Eight colours of our own, then eight greys #A0A0A0.
CustomColorBlock DefaultCustomColorBlock();

/// $USERPROFILE/CustomColors.ini (or $HOME/...); empty when there is no
/// profile directory.
QString CustomColorsFile();

/// The defaults overwritten by the file's text: the n-th record (n = 0 to 62;
/// a record is a line, blank lines aside) gives byte n, whatever its index
/// field says. The 64th record is not read, so a damaged last line costs no
/// colour. A record whose value is no whole number from 0 to 255 leaves its
/// byte at the default.
CustomColorBlock ParseCustomColorBlock(const QByteArray& fileText);

/// ParseCustomColorBlock of CustomColorsFile when it can be read; the defaults
/// when it is missing or unreadable.
CustomColorBlock ReadCustomColorBlock();

/// The 64 lines "k,v" and CR LF, k = 0 to 63.
QByteArray CustomColorBlockText(const CustomColorBlock& block);

/// Replaces CustomColorsFile with the block's text through a new file renamed
/// over the old, under the file's UserFileLock; on failure the old file stays
/// byte for byte and *error names the cause for the user.
bool WriteCustomColorBlock(const CustomColorBlock& block, QString* error);

std::array<COLORREF, kCustomColorCount> CustomColorRefs(const CustomColorBlock& block);
CustomColorBlock CustomColorBlockFromRefs(const std::array<COLORREF, kCustomColorCount>& colors);

/// The colours for a colour dialog, and back; alpha is dropped.
std::array<QColor, kCustomColorCount> CustomColors(const CustomColorBlock& block);
CustomColorBlock CustomColorBlockFromColors(const std::array<QColor, kCustomColorCount>& colors);
