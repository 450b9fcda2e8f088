#pragma once

#include <QFont>
#include <QStringList>

/// A font of the given faces, most wanted first, keeping only those the
/// system has (see InstalledFamilies). The windows are designed with faces
/// Linux rarely has; each list goes on with the closest ones found there.
/// A pointSize of 0 or less keeps the default size.
QFont FontWithFallbacks(const QStringList& families, QFont::StyleHint hint, qreal pointSize = 0);
