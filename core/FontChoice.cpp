/*
 * Filters wanted font family names down to those in an installed list, comparing case-folded names
 * with any " [foundry]" suffix removed.
 */
#include "core/FontChoice.h"

#include <QSet>

namespace {

QString WithoutFoundry(const QString& family) {
    // Cuts at the first " [", so "Nimbus Sans [urw]" compares as "nimbus sans".
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return (bracket < 0 ? family : family.left(bracket)).toCaseFolded();
}

} // namespace

QStringList InstalledFamilies(const QStringList& wanted, const QStringList& installed) {
    QSet<QString> present;
    present.reserve(installed.size());
    for (const QString& family : installed) {
        present.insert(WithoutFoundry(family));
    }
    QStringList found;
    for (const QString& family : wanted) {
        if (present.contains(family.toCaseFolded())) {
            found.append(family);
        }
    }
    return found.isEmpty() ? wanted : found;
}
