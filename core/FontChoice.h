#pragma once

#include <QStringList>

/// The names of `wanted` that are among the `installed` families, in the
/// order of `wanted`; `wanted` itself when none of them is. Installed names
/// may carry a foundry ("Nimbus Sans [urw]"), and case does not count.
///
/// Naming only installed faces in a font spares the font database a fallback
/// search for every missing one, which costs more than the whole rest of the
/// window's construction.
QStringList InstalledFamilies(const QStringList& wanted, const QStringList& installed);
